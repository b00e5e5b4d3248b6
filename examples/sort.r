# Sorts ten numbers with a bubble sort, written with the shorter forms:
# brackets for braces, several statements on a line, continued lines.
define(SIZE, 10)
      program sort
      integer a(SIZE), i, j, t, n, swaps, count
      logical done
      data a /31, 4, 15, 9, 26, 5, 35, 8, 97, 93/
      n = SIZE; swaps = 0
      repeat [
         done = .true.
         for (i = 1; i < n; i = i + 1)
            if (a(i) > a(i + 1)) {
               t = a(i); a(i) = a(i + 1); a(i + 1) = t
               done = .false.
               swaps = swaps + 1
            }
         n = n - 1
      ] until (done | n <= 1)
      write(6, 100) (a(i), _
                     i = 1, SIZE)
      write(6, 101) swaps

# how many numbers have a multiple further on; next 2 goes on with
# the next i as soon as one is found
      count = 0
      do i = 1, SIZE - 1
         do j = i + 1, SIZE {
            if (mod(a(j), a(i)) == 0) {
               count = count + 1
               next 2
            }
         }
      write(6, 102) count
      if (a(1) == 4 &
          a(SIZE) == 97)
         write(6, 103)
%100   format('sorted', 10i3)
%101   format('swaps', i4)
%102   format('multiples', i3)
%103   format('ends ok')
      end
