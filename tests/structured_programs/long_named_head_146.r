     subroutine p1
     IMPL
     integer a, b, c, k1, k2, k3, k4, k5
     a = 0
     b = 6
     c = 8
     k1 = 0
     k2 = 0
     k3 = 0
     k4 = 0
     k5 = 0
     b = mod(b + b * 2 + 0, 19)
     print *, 146001, a
     k1 = 0
     while (k1 < 2 & (a <= c & b <= b & b > -1)) {
       k1 = k1 + 1
       print *, 146002, k1
       if (!(b >= 4) & a > 8) {
         print *, 146003
         if (k1 <= a) {
           print *, 146004
           switch (mod(a + 7, 9) - 1) {
             default:
                print *, 146005
             case 4:
                print *, 146006
             case 5:
                print *, 146007
           }
         }
         else {
           print *, 146008
           print *, 146009
           if (b == 1)
             break
           print *, 146010
           if (mod(a + b, 4) == 1)
             next 1
           k2 = 0
           repeat {
             k2 = k2 + 1; if (k2 > 2) break
             print *, 146011, k2
             print *, 146012, a, b, c
             print *, 146013, a, b, c
             print *, 146014, a, b, c
           }
         }
         for (k2 = 0; k2 < 1; k2 = k2 + 1) {
           print *, 146015, k2
           k3 = 0
           while (k3 < 3) {
             k3 = k3 + 1
             print *, 146016, k3
             print *, 146017
             if (mod(k3 + k2, 2) == 1)
               break 1
             print *, 146018
             if (mod(k3 + c, 2) == 1)
               break
             a = mod(a + b * 2 + 5, 19)
             print *, 146019, a
           }
           if (c == 0 | c != 3 & !(k1 >= 5)) {
             print *, 146020
             a = mod(a + a * 1 + 3, 19)
             print *, 146021, a
           }
           else if (b > 4) {
             print *, 146022
             print *, 146023
             if (k2 > 1)
               break 2
             b = mod(b + a * 3 + 3, 19)
             print *, 146024, a
           }
           else if (!(k1 >= 1)) {
             print *, 146025
             print *, 146026
             if (a == 1)
               next 1
             print *, 146027, a, b, c
             print *, 146028
             if (a == 2)
               next 1
           }
           else {
             print *, 146029
             print *, 146030, a, b, c
           }
         }
       }
       else if (k1 == 3) {
         print *, 146031
         a = mod(a + k1 * 2 + 2, 19)
         print *, 146032, a
         b = mod(b + c * 1 + 1, 19)
         print *, 146033, a
         print *, 146034
         if (!(a >= 4))
           break 1
       }
       else if (a != 0) {
         print *, 146035
         k2 = 0
         repeat {
           k2 = k2 + 1
           print *, 146036, k2
           print *, 146037
           if (k1 > 1 | c > -1)
             break 2
           if (c <= b) {
             print *, 146038
             print *, 146039
             if (a == 3)
               break 1
             print *, 146040, a, b, c
             print *, 146041
             if (k2 == 2)
               break
           }
           else {
             print *, 146042
             print *, 146043
             if (k1 > 10 & k2 > 8)
               next
             print *, 146044
             if (c != 2)
               next 1
             print *, 146045, a, b, c
           }
         } until (k2 >= 3 | (c <= k1))
         a = mod(a + b * 2 + 2, 19)
         print *, 146046, a
         if (c <= a) {
           print *, 146047
           if (c <= b) {
             print *, 146048
             a = mod(a + c * 3 + 5, 19)
             print *, 146049, a
             b = mod(b + a * 3 + 1, 19)
             print *, 146050, a
           }
           else if (!(c >= 6) | k1 > 7) {
             print *, 146051
             c = mod(c + c * 2 + 0, 19)
             print *, 146052, a
             a = mod(a + c * 2 + 6, 19)
             print *, 146053, a
           }
           else if (c <= c) {
             print *, 146054
             print *, 146055
             if (mod(c + a, 4) == 0)
               next
             print *, 146056, a, b, c
             print *, 146057
             if (a == 3)
               next
           }
           else if (b > 2) {
             print *, 146058
             a = mod(a + c * 2 + 2, 19)
             print *, 146059, a
           }
           else if (mod(c + b, 4) == 1) {
             print *, 146060
             print *, 146061
             if (k1 <= a)
               break
             b = mod(b + k1 * 3 + 4, 19)
             print *, 146062, a
             print *, 146063
             if (k1 <= k1)
               break
           }
           for (k2 = 0; k2 < 2; k2 = k2 + 1) {
             print *, 146064, k2
             print *, 146065
             if (b != 5)
               break 1
             c = mod(c + k1 * 2 + 5, 19)
             print *, 146066, a
           }
           if (mod(a + b, 4) == 1) {
             print *, 146067
             print *, 146068, a, b, c
             c = mod(c + b * 3 + 2, 19)
             print *, 146069, a
             print *, 146070
             if (!(a >= 2))
               next 1
           }
           else if (mod(b + k1, 2) == 1) {
             print *, 146071
             a = mod(a + c * 1 + 6, 19)
             print *, 146072, a
             print *, 146073
             if (b == 1)
               break 1
             print *, 146074
             if (k1 == 3)
               break 1
           }
           else if (c == 1 | k1 > 5) {
             print *, 146075
             print *, 146076
             if (mod(b + b, 2) == 0)
               break 1
           }
         }
       }
     }
     print *, 146077, a, b, c, k1, k2, k3, k4, k5
     end
