define(sq, ($1*$1))
define N 100
mdefine(twice, $($1 $1$))
x = sq(a+1) + N
y = incr(41) + arith(7,/,2) + substr(abcdef,2,3)
ifelse(a,a,yes,no)
ifdef(N, z = 1)
ifnotdef(M, w = 2)
q = twice(k) $(raw$) 16%ff 2%101
