# The volume of the cube of side i, in the units of units.inc.
      real function volume(i)
      include units.inc
      include old.inc
      integer i
      volume = SCALE * i * i * i + OFFSET
      end
