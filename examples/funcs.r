# Functions that return their values, one of them read from an included
# file, and the macro language: define in both forms, mdefine, incr,
# arith and ifelse.
define(LIMIT, 12)
define TOP 45
define(sq, (($1)*($1)))
mdefine(TWICE, arith(LIMIT,*,2))
mdefine(ABOVE, incr(LIMIT))
define(UNITS,metric)
      program funcs
      integer gcd, fact, k
      write(6, 100) gcd(12, 18), gcd(TOP, LIMIT)
      write(6, 101) fact(5), fact(0)
      write(6, 102) sq(LIMIT - 2), sq(3)
      write(6, 103) TWICE, ABOVE
      ifelse(UNITS,metric,k = 1000,k = 1760)
      write(6, 104) k
      ifelse(UNITS,imperial,k = 1,k = 2)
      write(6, 104) k
      write(6, 105) arith(TOP,/,4), arith(7,-,10)
      write(6, 106) incr(41)
%100   format('gcd', 2i4)
%101   format('fact', 2i6)
%102   format('squares', 2i5)
%103   format('twice', i4, ' above', i4)
%104   format('units', i6)
%105   format('arith', 2i4)
106   format(' incr', i3)
      end
include gcd.inc
      integer function fact(n)
      integer n, i, p
      if (n <= 1)
         return(1)
      p = 1
      for (i = 2; i <= n; i = i + 1)
         p = p * i
      return(p)
      end
