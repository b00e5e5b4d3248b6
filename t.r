if (a) x = 1
y = 2
else
z = 3
else
w = 1
