do i = 1, n
  a(i) = 0
for (i = 1; i <= n; i = i + 1) {
  s = s + a(i)
  if (s != 0) next
}
for (;;) break
while (a) {
for (i = 1; i <= n; i = f(i)) {
if (b(i) == 0) break 2
}
}
