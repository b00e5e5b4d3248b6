# Prints a banner, then the area and the volume of the shapes 1 to NMAX.
      program app
      include sizes.inc
      integer i
      real area, volume
      call banner
      for (i = 1; i <= NMAX; i = i + 1)
         call report(i, area(i), volume(i))
      end
