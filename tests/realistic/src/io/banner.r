# The heading of the report: one FORMAT with a long text, as the old code had it.
      subroutine banner
      write(6, 900)
  900 format(1x, 'Realistic project: energies, correction tables and range checks, translated from structured Fortran')
      return
      end
