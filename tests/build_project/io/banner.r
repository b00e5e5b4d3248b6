# The heading of the table; it includes nothing.
      subroutine banner
      write(6, 100)
%100   format(6hshapes)
      end
