# Branches and loops: an else-if chain, while, repeat with and without
# until, do and for, with break, next and break 2.
      program control
      integer i, j, k, n, total

# an else-if chain inside a for loop
      for (i = 1; i <= 6; i = i + 1) {
         if (i == 1)
            write(6, 100) i
         else if (mod(i, 2) == 0 & i < 5)
            write(6, 101) i
         else if (i == 5)
            write(6, 102) i
         else
            write(6, 103) i
      }

# while: the steps of the 3n+1 sequence from 6 down to 1
      n = 6
      k = 0
      while (n != 1) {
         if (mod(n, 2) == 0)
            n = n / 2
         else
            n = 3 * n + 1
         k = k + 1
      }
      write(6, 104) k

# repeat with until: add 1, 2, 3, ... until the sum passes 20
      total = 0
      i = 0
      repeat {
         i = i + 1
         total = total + i
      } until (total > 20)
      write(6, 105) i, total

# repeat without until, left by break; next skips the multiples of 3
      i = 0
      k = 0
      repeat {
         i = i + 1
         if (i > 10)
            break
         if (mod(i, 3) == 0)
            next
         k = k + i
      }
      write(6, 106) k

# do with next and break
      k = 0
      do i = 1, 20 {
         if (i == 4)
            next
         if (i > 7)
            break
         k = k + i
      }
      write(6, 107) k

# nested for loops left together by break 2
      n = 0
      for (i = 1; i <= 5; i = i + 1)
         for (j = 1; j <= 5; j = j + 1) {
            if (j <= i)
               next
            n = n + 1
            if (i * j == 12)
               break 2
         }
      write(6, 108) i, j, n
%100   format('one', i3)
%101   format('even', i3)
%102   format('five', i3)
%103   format('other', i3)
%104   format('collatz steps', i3)
%105   format('repeat', 2i4)
%106   format('skip threes', i4)
%107   format('do sum', i4)
%108   format('pair', 3i3)
      end
