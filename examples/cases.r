# switch in its two translations: a table of labels when the case values
# lie close together, a chain of tests when they are spread out.
      program cases
      integer k, m, n, i, vals(5)
      data vals /-5, 0, 100, 1500, 3000/

# table form from 1, with a range and a default
      for (k = 0; k <= 7; k = k + 1) {
         switch (k) {
            case 1:
               m = 10
            case 2, 6:
               m = 20
            case 3-4:
               m = 30
            default:
               m = 0
         }
         write(6, 100) k, m
      }

# table form shifted to start at 5, without a default
      for (k = 4; k <= 8; k = k + 1) {
         m = -1
         switch (k) {
            case 5: m = 50
            case 6: m = 60
            case 7: m = 70
         }
         write(6, 100) k, m
      }

# linear form: a negative label, a single label, a wide range
      do i = 1, 5 {
         switch (vals(i)) {
            case -5:
               m = 1
            case 100:
               m = 2
            case 1000-2000:
               m = 3
            default:
               m = 9
         }
         write(6, 101) vals(i), m
      }

# only a default
      switch (k) {
         default:
            m = 77
      }
      write(6, 100) k, m

# next and break in a switch refer to the loop around it
      n = 0
      k = 0
      while (n < 100) {
         n = n + 1
         switch (n) {
            case 2, 3:
               next
            case 5:
               break
            default:
               k = k + n
         }
         k = k + 100
      }
      write(6, 102) n, k
%100   format('k', i3, ' m', i4)
%101   format('value', i6, ' group', i2)
%102   format('stopped at', i3, ' total', i5)
      end
