# The halvings a decaying quantity needs to fall to 1 or below.
      integer function decay_steps(start)
      integer start, q, n
      q = start
      n = 0
      while (q > 1) {
         q = q / 2
         n = n + 1
      }
      return(n)
      end
