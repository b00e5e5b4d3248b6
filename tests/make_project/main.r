# Prints the value that defs.inc defines.
      program app
      include defs.inc
      write(6, 100) VALUE
%100   format(i4)
      end
