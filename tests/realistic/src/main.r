# The driver: computes an energy, the sum of the correction table and a decay, checks a series
# of values against the accepted range, and reports everything on unit 6.
      program realistic
      include "../common/physical_constants.inc"
      include checks.inc
      REAL_KIND energy, tabsum
      integer decay_steps, nerr, checked, worst, excess, i, value
      call banner
      call report_value(1, energy(2.0d0, 3.0d0))
      call report_value(2, tabsum())
      nerr = 0; checked = 0; worst = LOWER_LIMIT; excess = 0
      for (i = 1; i <= 5; i = i + 1) {
         value = i * 300
         CHECK_RANGE(value, i, nerr)
         checked = checked + 1
      }
      call report_errors(nerr, checked, worst)
      write(6, 940) excess
      write(6, 930) decay_steps(DECAY_START), DECAY_START, SPEED_OF_LIGHT / 1000000 # one long line, as the code was first written
  910 format(1x, 'quantity ', i2, ' out of range: ', i6, ' not in ', i4, ' to ', i5)
  920 format(1x, 'quantity ', i2, ' at the upper limit')
  940 format(1x, 'excess ', i6)
  930 format(1x, 'decay steps ', i3, ' from ', i5, ', light ', i4, ' km/ms')
      end
