if (k == 1) a = 1
else if (k == 2) a = 2
else a = 3
while (i > 0) { i = i - 1; if (x) break }
repeat {
  i = i + 1
} until (i >= n)
