# The area of the square of side i, in the units of units.inc.
      real function area(i)
      include units.inc
      include sizes.inc
      integer i
      if (i > NMAX)
         area = 0
      else
         area = SCALE * i * i
      end
