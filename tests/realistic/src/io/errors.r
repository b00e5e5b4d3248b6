# The summary of the range checks.
      subroutine report_errors(nerr, checked, worst)
      integer nerr, checked, worst
      if (nerr == 0) {
         write(6, 300) checked
      } else {
         write(6, 310) nerr, checked, worst
      }
  300 format(1x, 'all ', i3, ' values in range')
  310 format(1x, i3, ' of ', i3, ' values out of range, the worst ', i6)
      return
      end
