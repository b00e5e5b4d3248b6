integer function sum(a, b)
return (a + b)
end
string s "hello"
string t(10) abc
call show('Total', n)
x = "it_
  s" & y | !z
%      FORMAT(1X, 'x')
10 continue
23000 x = 1
$( a $)
[ x = 1 ]
