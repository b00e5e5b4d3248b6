# Prints a heading and the first NMAX multiples of the factor in multiple.r.
      program app
      integer i, multiple
      write(6, 100) 'multiples'
      for (i = 1; i <= NMAX; i = i + 1)
         write(6, 200) multiple(i)
%100   format(a)
%200   format(i6)
      end
