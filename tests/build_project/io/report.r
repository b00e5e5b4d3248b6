# One line of the table. format.inc lies beside this file.
      subroutine report(i, a, v)
      include format.inc
      integer i
      real a, v
      write(UNIT, 100) i, a, v
%100   format(i3, 2f8.1)
      end
