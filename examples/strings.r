# Strings declared with string and printed character by character, and
# numbers written in other bases.
include strdefs.inc
define(WORDSIZE,8)
      program strings
      integer i, strlen
      string greet "Hello, world"
      string word(WORDSIZE) 'abc'
      string bare xyz
      string empty ""
      call putstr(greet)
      write(6, 100) strlen(greet), strlen(word), strlen(empty)

# upper-case the letters: a is 16%61, z is 16%7a, the distance is 8%40
      i = 1
      while (greet(i) != EOS) {
         if (greet(i) >= 16%61 & greet(i) <= 16%7a)
            greet(i) = greet(i) - 8%40
         i = i + 1
      }
      call putstr(greet)
      call putstr(empty)
      write(6, 101) (bare(i), i = 1, 4)
      write(6, 102) 16%ff, 8%17, 2%1010, 36%zz
%100   format('lengths', 3i4)
%101   format('codes', 4i5)
%102   format('bases', 4i6)
      end

      integer function strlen(s)
      integer s(*), n
      n = 0
      while (s(n + 1) != EOS)
         n = n + 1
      return(n)
      end

      subroutine putstr(s)
      integer s(*), k, strlen
      write(6, 100) (char(s(k)), k = 1, strlen(s))
%100   format(80a1)
      return
      end
