# One named value of the report, chosen by its number.
      subroutine report_value(which, value)
      include "../../common/precision.inc"
      integer which
      REAL_KIND value
      switch (which) {
      case 1:
         write(6, 100) 'energy', value
      case 2:
         write(6, 100) 'table sum', value
      default:
         write(6, 100) 'unknown', value
      }
  100 format(1x, a, ' = ', f10.1)
      return
      end
