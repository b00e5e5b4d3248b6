# Kinetic energy of a mass m (kg) moving at speed v (m/s), in joules.
      double precision function energy(m, v)
      include "../../common/physical_constants.inc"
      REAL_KIND m, v
      return(HALF * m * v ** 2)
      end
