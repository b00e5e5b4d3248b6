     subroutine p1
     IMPL
     integer a, b, c, k1, k2, k3, k4, k5
     integer p1f0
     a = 4
     b = 8
     c = 5
     k1 = 0
     k2 = 0
     k3 = 0
     k4 = 0
     k5 = 0
     k1 = 0
     while (k1 < 2) {
       k1 = k1 + 1
       print *, 51021, k1
       switch (mod(c + 2, 9) - 1) {
         case 2, 5:
            print *, 51022
         case 7:
            print *, 51023
         case -1-0:
            print *, 51024
            k2 = 0
            while (k2 < 3) {
              k2 = k2 + 1
              print *, 51025, k2
              print *, 51026, a, b, c
              k3 = 0
              repeat {
                k3 = k3 + 1
                print *, 51027, k3
                print *, 51028
                if (k1 <= k1 & !(c >= 5))
                  next 3
                print *, 51029
                if (mod(a + c, 2) == 1)
                  next 1
                b = mod(b + k1 * 3 + 5, 19)
                print *, 51030, a
              } until (k3 >= 2)
              if (k1 == 0 | mod(k2 + b, 4) == 1) {
                print *, 51031
                print *, 51032
                if (a <= c | a <= k2)
                  break 1
                print *, 51033, a, b, c
                print *, 51034
                if (c != 2 | a <= a)
                  break
              }
              else if (k1 > 0 | k2 == 2) {
                print *, 51035
                print *, 51036
                if (k2 > -2)
                  next 2
              }
              else if (!(k2 >= 1)) {
                print *, 51037
                print *, 51038
                if (!(a >= 2))
                  break 1
                print *, 51039, a, b, c
                print *, 51040
                if (k2 > 3)
                  next
              }
              else {
                print *, 51041
                c = mod(p1f0(c) + 4, 23)
                print *, 51042, a
                print *, 51043
                if (c <= k2)
                  next 1
                print *, 51044
                if (!(c >= 0) | k1 != 4)
                  break
              }
            }
         default:
            print *, 51045
            print *, 51046
            if (a > 11 & a > 4)
              break 1
       }
       print *, 51047
       if (b == 2)
         next 1
       if (b <= k1) {
         print *, 51048
         if (c > 5) {
           print *, 51049
           print *, 51050
           if (a == 1)
             next
         }
         else {
           print *, 51051
           a = mod(p1f0(k1) + 3, 23)
           print *, 51052, a
         }
       }
       else {
         print *, 51053
         print *, 51054, a, b, c
         print *, 51055
         if (!(c >= 1))
           next 1
       }
     }
     switch (mod(c + 7, 9) - 1) {
       default:
          print *, 51056
          switch (mod(b + 1, 9) - 1) {
            case 5:
               print *, 51057
            case -1:
               print *, 51058
               a = mod(p1f0(a) + 5, 23)
               print *, 51059, a
            case 7:
               print *, 51060
               k1 = 0
               while (k1 < 4 & (a == 2 & b != 5 & c != 3)) {
                 k1 = k1 + 1
                 print *, 51061, k1
                 for (k2 = 0; k2 < 3; k2 = k2 + 1) {
                   print *, 51062, k2
                   print *, 51063
                   if (c == 2)
                     next 2
                   print *, 51064
                   if (b <= k2)
                     break
                 }
                 print *, 51065
                 if (k1 == 2)
                   break
                 b = mod(b + k1 * 3 + 4, 19)
                 print *, 51066, a
               }
          }
       case 3-7, 1:
          print *, 51067
          print *, 51068, a, b, c
     }
     k1 = 0
     while (k1 < 1) {
       k1 = k1 + 1
       print *, 51069, k1
       do k2 = 1, 4 {
         print *, 51070, k2
         print *, 51071, a, b, c
       }
       for (k2 = 0; k2 < 4; k2 = k2 + 1) {
         print *, 51072, k2
         switch (mod(a + 5, 9) - 1) {
           case 5-7, 0, 3-4:
              print *, 51073
              print *, 51074, a, b, c
           default:
              print *, 51075
              print *, 51076
              if (k2 <= a)
                break 1
         }
         if (a <= c) {
           print *, 51077
           print *, 51078
           if (k2 != 3)
             next
           if (b != 3) {
             print *, 51079
             c = mod(c + a * 2 + 1, 19)
             print *, 51080, a
             print *, 51081, a, b, c
             print *, 51082
             if (mod(c + c, 3) == 0)
               break 1
           }
           else {
             print *, 51083
             print *, 51084
             if (k2 == 1)
               break 2
             print *, 51085
             if (c == 3 | !(k1 >= 6) | a == 0)
               break 1
           }
           if (a == 1) {
             print *, 51086
             print *, 51087, a, b, c
             print *, 51088
             if (mod(k2 + c, 4) == 1)
               break 1
             print *, 51089
             if (k1 == 3)
               break 2
           }
           else if (k1 <= k2) {
             print *, 51090
             print *, 51091, a, b, c
             print *, 51092
             if (b == 2)
               break 2
           }
         }
         else if (mod(b + a, 2) == 0 & c == 2 | !(k2 >= 2)) {
           print *, 51093
           print *, 51094
           if (k2 <= k2)
             next
         }
         else {
           print *, 51095
           switch (mod(k1 + 8, 9) - 1) {
             default:
                print *, 51096
             case 6-7:
                print *, 51097
             case 0:
                print *, 51098
             case 2-5:
                print *, 51099
           }
           c = mod(c + a * 1 + 6, 19)
           print *, 51100, a
         }
       }
       if (mod(k1 + c, 2) == 1 & !(a >= 7) | mod(a + c, 4) == 0) {
         print *, 51101
         k2 = 0
         while (k2 < 2 & (c <= k1 & c > 7 & mod(k1 + b, 2) == 0)) {
           k2 = k2 + 1
           print *, 51102, k2
           print *, 51103
           if (b != 4 & b == 3 | k2 <= k1 & mod(k1 + k2, 3) == 1)
             next 2
           if (!(b >= 0) & a == 2) {
             print *, 51104
             print *, 51105
             if (mod(k1 + c, 4) == 0)
               break
           }
           else {
             print *, 51106
             print *, 51107
             if (!(k2 >= 4) | !(c >= 5) | mod(k2 + k2, 2) == 0)
               next 1
             print *, 51108, a, b, c
             print *, 51109, a, b, c
           }
         }
       }
     }
     c = mod(p1f0(a) + c, 23)
     print *, 51110, a, b, c, k1, k2, k3, k4, k5
     end
     integer function p1f0(x)
     IMPL
     integer a, b, c, k1, k2, k3, k4, k5, x
     a = 4
     b = 1
     c = 1
     k1 = 0
     k2 = 0
     k3 = 0
     k4 = 0
     k5 = 0
     a = mod(x + 19, 19)
     switch (mod(a + 4, 9) - 1) {
       case 7:
          print *, 51001
       case 0, 2:
          print *, 51002
       case 3, -1:
          print *, 51003
          k1 = 0
          while (k1 < 4) {
            k1 = k1 + 1
            print *, 51004, k1
            k2 = 0
            repeat {
              k2 = k2 + 1; if (k2 > 4) break
              print *, 51005, k2
              print *, 51006
              return (a * 2 - c)
              print *, 51007, a, b, c
              a = mod(a + a * 2 + 4, 19)
              print *, 51008, a
            }
          }
       case 6:
          print *, 51009
       case 4:
          print *, 51010
          if (mod(a + b, 2) == 1) {
            print *, 51011
            print *, 51012
            return (a)
            switch (mod(a + 2, 9) - 1) {
              case -1:
                 print *, 51013
                 a = mod(a + a * 1 + 0, 19)
                 print *, 51014, a
              default:
                 print *, 51015
                 b = mod(b + c * 1 + 6, 19)
                 print *, 51016, a
              case 7:
                 print *, 51017
              case 4-5:
                 print *, 51018
            }
          }
       default:
          print *, 51019
     }
     print *, 51020, a, b, c, k1, k2, k3, k4, k5
     return (a + b)
     end
