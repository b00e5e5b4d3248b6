# Prints the primes below 100, ten to a line, and their count.
define(LIMIT, 100)
      program primes
      integer n, d, count, row(10), k
      logical isprime
      count = 0
      k = 0
      for (n = 2; n < LIMIT; n = n + 1) {
         isprime = .true.
         d = 2
         while (d * d <= n) {
            if (mod(n, d) == 0) {
               isprime = .false.
               break
            }
            d = d + 1
         }
         if (!isprime)
            next
         count = count + 1
         k = k + 1
         row(k) = n
         if (k == 10) {
            write(6, 100) row
            k = 0
         }
      }
      if (k > 0)
         write(6, 100) (row(d), d = 1, k)
      write(6, 200) count
%100   format(10i5)
%200   format(' primes: ', i5)
      end
