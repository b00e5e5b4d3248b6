switch (k) {
case 1:
a = 1
case 2, 4:
a = 2
case 6-7:
a = 3
default:
a = 0
}
switch (j) { case -1: x = 1; case 10-20: y = 2 }
