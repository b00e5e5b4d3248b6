# The factor comes from include/factor.inc, found through INCLUDE_DIRECTORIES.
      integer function multiple(i)
      integer i
      include factor.inc
      return(i * FACTOR)
      end
