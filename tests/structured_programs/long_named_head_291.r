     subroutine p1
     IMPL
     integer a, b, c, k1, k2, k3, k4, k5
     a = 1
     b = 5
     c = 9
     k1 = 0
     k2 = 0
     k3 = 0
     k4 = 0
     k5 = 0
     print *, 291001, a, b, c
     k1 = 0
     while (k1 < 3) {
       k1 = k1 + 1
       print *, 291002, k1
       switch (mod(c + 0, 9) - 1) {
         case 7:
            print *, 291003
            print *, 291004
            if (b <= b & mod(c + c, 2) == 0)
              break
         default:
            print *, 291005
            k2 = 0
            repeat {
              k2 = k2 + 1; if (k2 > 3) break
              print *, 291006, k2
              if (c <= k1) {
                print *, 291007
                print *, 291008, a, b, c
                print *, 291009, a, b, c
                print *, 291010
                if (!(k1 >= 0))
                  next 1
              }
              else if (a != 2) {
                print *, 291011
                print *, 291012
                if (b <= k2 & !(c >= 3))
                  next 1
                print *, 291013
                if (c != 3)
                  break 1
              }
              else {
                print *, 291014
                print *, 291015
                if (k2 == 3 | mod(k1 + b, 2) == 0)
                  break
                b = mod(b + k2 * 3 + 6, 19)
                print *, 291016, a
                c = mod(c + a * 1 + 0, 19)
                print *, 291017, a
              }
              if (mod(k2 + a, 2) == 1) {
                print *, 291018
                print *, 291019
                if (c != 4 | !(b >= 4))
                  break 2
              }
              else {
                print *, 291020
                print *, 291021, a, b, c
                a = mod(a + b * 2 + 2, 19)
                print *, 291022, a
                print *, 291023
                if (b != 4)
                  break 2
              }
            }
         case 5, -1-1:
            print *, 291024
         case 6:
            print *, 291025
            print *, 291026
            if (k1 > -1)
              next 1
       }
       if (b > -2 & b <= c & !(a >= 0) & mod(a + c, 4) == 1) {
         print *, 291027
         if (a != 3) {
           print *, 291028
           print *, 291029
           if (b > 0)
             break
           k2 = 0
           repeat {
             k2 = k2 + 1
             print *, 291030, k2
             print *, 291031
             if (c != 1)
               next 2
             print *, 291032, a, b, c
             a = mod(a + k1 * 3 + 0, 19)
             print *, 291033, a
           } until (k2 >= 3)
           switch (mod(a + 4, 9) - 1) {
             default:
                print *, 291034
                a = mod(a + c * 1 + 5, 19)
                print *, 291035, a
             case 2, 5:
                print *, 291036
                b = mod(b + k1 * 2 + 6, 19)
                print *, 291037, a
             case 4:
                print *, 291038
                print *, 291039
                if (!(c >= 3))
                  next
           }
         }
         k2 = 0
         repeat {
           k2 = k2 + 1; if (k2 > 2) break
           print *, 291040, k2
           for (k3 = 0; k3 < 2; k3 = k3 + 1) {
             print *, 291041, k3
             print *, 291042, a, b, c
           }
           k3 = 0
           while (k3 < 3) {
             k3 = k3 + 1
             print *, 291043, k3
             print *, 291044
             if (mod(a + c, 2) == 0)
               break 2
             b = mod(b + k1 * 1 + 3, 19)
             print *, 291045, a
           }
           do k3 = 1, 2 {
             print *, 291046, k3
             print *, 291047
             if (a == 2)
               break 2
             b = mod(b + b * 3 + 2, 19)
             print *, 291048, a
           }
         }
       }
       else {
         print *, 291049
         if (a <= b) {
           print *, 291050
           print *, 291051
           if (k1 <= k1)
             break
           k2 = 0
           while (k2 < 2) {
             k2 = k2 + 1
             print *, 291052, k2
             print *, 291053, a, b, c
             print *, 291054
             if (k1 <= k2)
               break 2
           }
           switch (mod(b + 8, 9) - 1) {
             default:
                print *, 291055
             case 1:
                print *, 291056
             case 6:
                print *, 291057
                print *, 291058, a, b, c
             case 3, -1:
                print *, 291059
                print *, 291060
                if (c > -2 & k1 != 3)
                  next 1
           }
         }
         else {
           print *, 291061
           if (mod(b + a, 3) == 0) {
             print *, 291062
             print *, 291063
             if (b == 0)
               next 1
           }
           else if (!(b >= 2)) {
             print *, 291064
             c = mod(c + b * 3 + 2, 19)
             print *, 291065, a
             print *, 291066
             if (mod(k1 + k1, 2) == 0)
               next 1
             print *, 291067
             if (!(b >= 1))
               next
           }
           else {
             print *, 291068
             print *, 291069
             if (!(k1 >= 7))
               break
             print *, 291070, a, b, c
             print *, 291071
             if (k1 > 8 & a == 3)
               break
           }
         }
         for (k2 = 0; k2 < 1; k2 = k2 + 1) {
           print *, 291072, k2
           a = mod(a + k1 * 3 + 6, 19)
           print *, 291073, a
           print *, 291074, a, b, c
         }
       }
     }
     if (a <= a) {
       print *, 291075
       if (a == 3 & c <= a) {
         print *, 291076
         switch (mod(b + 2, 9) - 1) {
           default:
              print *, 291077
           case 4, -1-1:
              print *, 291078
              switch (mod(a + 8, 9) - 1) {
                case -1, 6, 3-4:
                   print *, 291079
                case 0:
                   print *, 291080
                default:
                   print *, 291081
                   b = mod(b + a * 3 + 6, 19)
                   print *, 291082, a
              }
         }
         if (a == 2) {
           print *, 291083
           switch (mod(a + 1, 9) - 1) {
             case 1-3, 6-7, -1:
                print *, 291084
                c = mod(c + a * 2 + 4, 19)
                print *, 291085, a
             case 0:
                print *, 291086
             default:
                print *, 291087
           }
           a = mod(a + c * 3 + 3, 19)
           print *, 291088, a
         }
         else if (!(c >= 5)) {
           print *, 291089
           print *, 291090, a, b, c
           a = mod(a + a * 1 + 4, 19)
           print *, 291091, a
           if (c == 1) {
             print *, 291092
             print *, 291093, a, b, c
             print *, 291094, a, b, c
             print *, 291095, a, b, c
           }
         }
         else if (b == 3) {
           print *, 291096
           if (a <= b) {
             print *, 291097
             b = mod(b + b * 1 + 3, 19)
             print *, 291098, a
           }
           else if (mod(c + c, 4) == 1 | mod(b + b, 3) == 0) {
             print *, 291099
             print *, 291100, a, b, c
             c = mod(c + c * 1 + 5, 19)
             print *, 291101, a
             a = mod(a + b * 2 + 6, 19)
             print *, 291102, a
           }
           else if (a > 2 | b <= b | c == 3 & a > 8) {
             print *, 291103
             a = mod(a + b * 3 + 0, 19)
             print *, 291104, a
             print *, 291105, a, b, c
             print *, 291106, a, b, c
           }
           else if (mod(b + b, 4) == 1) {
             print *, 291107
             print *, 291108, a, b, c
           }
           else if (a != 1) {
             print *, 291109
             print *, 291110, a, b, c
             print *, 291111, a, b, c
           }
           else if (a == 2) {
             print *, 291112
             print *, 291113, a, b, c
             print *, 291114, a, b, c
             c = mod(c + b * 2 + 3, 19)
             print *, 291115, a
           }
         }
         else if (c <= b) {
           print *, 291116
           for (k1 = 0; k1 < 2; k1 = k1 + 1) {
             print *, 291117, k1
             print *, 291118
             if (c > 11 & b != 5)
               break
             print *, 291119, a, b, c
           }
         }
         else if (c <= c) {
           print *, 291120
           if (c <= c) {
             print *, 291121
             b = mod(b + b * 3 + 2, 19)
             print *, 291122, a
           }
           if (b == 0) {
             print *, 291123
             a = mod(a + c * 3 + 5, 19)
             print *, 291124, a
           }
           switch (mod(a + 7, 9) - 1) {
             case 5:
                print *, 291125
                a = mod(a + c * 1 + 0, 19)
                print *, 291126, a
             case 7:
                print *, 291127
           }
         }
         else {
           print *, 291128
           k1 = 0
           repeat {
             k1 = k1 + 1
             print *, 291129, k1
             print *, 291130
             if (c != 2)
               next 1
             c = mod(c + b * 2 + 6, 19)
             print *, 291131, a
           } until (k1 >= 2 | (!(a >= 1) | a == 2))
           k1 = 0
           repeat {
             k1 = k1 + 1; if (k1 > 1) break
             print *, 291132, k1
             print *, 291133
             if (c > -1)
               break
             print *, 291134
             if (k1 == 1)
               next
             print *, 291135
             if (c <= c)
               next 1
           }
           if (b <= a | mod(a + a, 4) == 0) {
             print *, 291136
             print *, 291137, a, b, c
             b = mod(b + a * 3 + 2, 19)
             print *, 291138, a
           }
           else {
             print *, 291139
             print *, 291140, a, b, c
             print *, 291141, a, b, c
             c = mod(c + c * 1 + 6, 19)
             print *, 291142, a
           }
         }
       }
       if (c != 4) {
         print *, 291143
         if (b != 0) {
           print *, 291144
           print *, 291145, a, b, c
         }
         else if (b == 3) {
           print *, 291146
           for (k1 = 0; k1 < 4; k1 = k1 + 1) {
             print *, 291147, k1
             print *, 291148, a, b, c
             print *, 291149, a, b, c
           }
         }
         else {
           print *, 291150
           print *, 291151, a, b, c
           if (a == 1 & a > 8) {
             print *, 291152
             a = mod(a + c * 1 + 5, 19)
             print *, 291153, a
           }
           else if (b <= a | b == 0 | mod(c + c, 2) == 0) {
             print *, 291154
             print *, 291155, a, b, c
           }
           else {
             print *, 291156
             b = mod(b + b * 3 + 5, 19)
             print *, 291157, a
             print *, 291158, a, b, c
             a = mod(a + c * 3 + 2, 19)
             print *, 291159, a
           }
         }
       }
       else if (mod(c + a, 2) == 1) {
         print *, 291160
         switch (mod(b + 7, 9) - 1) {
           default:
              print *, 291161
              k1 = 0
              while (k1 < 4 & (!(a >= 4) | !(a >= 6))) {
                k1 = k1 + 1
                print *, 291162, k1
                c = mod(c + a * 2 + 3, 19)
                print *, 291163, a
                print *, 291164
                if (mod(b + b, 3) == 1)
                  next
                print *, 291165
                if (mod(a + c, 2) == 1)
                  next 1
              }
           case 7, 0-1, 3-4:
              print *, 291166
           case 6:
              print *, 291167
         }
         print *, 291168, a, b, c
       }
       else {
         print *, 291169
         do k1 = 1, 3 {
           print *, 291170, k1
           k2 = 0
           repeat {
             k2 = k2 + 1
             print *, 291171, k2
             a = mod(a + k2 * 2 + 1, 19)
             print *, 291172, a
             print *, 291173, a, b, c
             print *, 291174, a, b, c
           } until (k2 >= 3)
           print *, 291175
           if (b == 0 & mod(k1 + k1, 4) == 0)
             break
           print *, 291176
           if (b > 7)
             next
         }
         print *, 291177, a, b, c
       }
       k1 = 0
       while (k1 < 3 & (mod(b + c, 2) == 1 & c > 0 & b > 7)) {
         k1 = k1 + 1
         print *, 291178, k1
         do k2 = 1, 1 {
           print *, 291179, k2
           c = mod(c + k1 * 1 + 3, 19)
           print *, 291180, a
           print *, 291181
           if (mod(k2 + k1, 3) == 1)
             next 2
           print *, 291182
           if (b != 0)
             break 1
         }
       }
     }
     print *, 291183, a, b, c
     print *, 291184, a, b, c, k1, k2, k3, k4, k5
     end
