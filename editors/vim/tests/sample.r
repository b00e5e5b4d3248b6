# A sample of every kind of text that the syntax file colours; check.vim names the groups.
      if (x > 0) {
      } else [
      ]
      WHILE (i != n) repeat
      until (done | i >= n & !ok)
      for (j = 1; j < n; j = j + 1) break 2
      next; return (x); switch (k) { case 1: ; default: }
      include "sizes.inc"
      string name "text"
      nextval = ifx + 1
      x = y  # a comment with if and 'quotes'
%      format(1x, 'if' # not a comment)
      x = 16%ff + 8%17 + 36%zz + 1.5e3 + 37%1
      s = 'It''s' // "say ""hi""" // 'a "b"'
      t = 'a # not a comment' ! x
      u = 'a long text, _
          continued' + 1
      v = 'unclosed
      w = 1
define(NMAX, 100)
mdefine(sq, $(($1*$1)$))
define(pair, $(a, $(b$), $9$))
      n = incr(n) + arith(a, +, b) + substr(s, 2, 3)
      ifelse(a, b, c, d) ifdef(D, x) ifnotdef(D, y)
      integer function f(a)
      if (a .eq. b .and. .not. c) call g
      p = $0 + Define(a)
