# SYNTAX TEST "source.sfortran" "numbers, quoted strings, macros"
      x = 16%ff + 8%17 + 2%101 + 36%zz + 42
#         ^^^^^ constant.numeric.integer.other-base.sfortran
#                 ^^^^ constant.numeric.integer.other-base.sfortran
#                        ^^^^^ constant.numeric.integer.other-base.sfortran
#                                ^^^^^ constant.numeric.integer.other-base.sfortran
#                                        ^^ constant.numeric.decimal.sfortran
      y = 1.5e3 + 37%1 + 1%1
#         ^^^^^ constant.numeric.decimal.sfortran
#                 ^^ constant.numeric.decimal.sfortran
#                   ^ - constant
#                        ^ constant.numeric.decimal.sfortran
#                        ^^^ - constant.numeric.integer.other-base
      s = 'It''s' // "say ""hi""" // 'a "b"' // "c 'd'"
#         ^ string.quoted.single.sfortran punctuation.definition.string.begin.sfortran
#            ^^ constant.character.escape.quote.sfortran
#              ^^ string.quoted.single.sfortran
#                         ^^ constant.character.escape.quote.sfortran
#                             ^^ constant.character.escape.quote.sfortran
#                               ^ string.quoted.double.sfortran punctuation.definition.string.end.sfortran
#                                    ^^^^^^^ string.quoted.single.sfortran
#                                       ^^^ - punctuation
#                                               ^^^^^^^ string.quoted.double.sfortran
#                                                  ^^^ - punctuation
      t = 'a # not a comment' ! x
#         ^^^^^^^^^^^^^^^^^^^ string.quoted.single.sfortran
#            ^ - comment
#                             ^ keyword.operator.logical.sfortran
      u = 'a long text, _
          continued' + 1
#         ^^^^^^^^^^ string.quoted.single.sfortran
#                      ^ constant.numeric.decimal.sfortran
      v = 'unclosed
      w = 1
#     ^ - string
#         ^ constant.numeric.decimal.sfortran
define(NMAX, 100)
# <------ keyword.control.directive.define.sfortran
#            ^^^ constant.numeric.decimal.sfortran
mdefine(sq, $(($1*$1)$))
# <------- keyword.control.directive.define.sfortran
#           ^^ meta.quoted-text.sfortran punctuation.definition.quoted-text.begin.sfortran
#              ^^ meta.quoted-text.sfortran variable.parameter.argument.sfortran
#                 ^^ meta.quoted-text.sfortran variable.parameter.argument.sfortran
#                    ^^ meta.quoted-text.sfortran punctuation.definition.quoted-text.end.sfortran
#                      ^ - meta.quoted-text
define(pair, $(a, $(b$), $9$))
#                 ^^ meta.quoted-text.sfortran meta.quoted-text.sfortran punctuation.definition.quoted-text.begin.sfortran
#                   ^ meta.quoted-text.sfortran meta.quoted-text.sfortran
#               ^^ meta.quoted-text.sfortran
#                        ^^ variable.parameter.argument.sfortran
      n = incr(n) + arith(a, +, b)
#         ^^^^ support.function.builtin.sfortran
#                   ^^^^^ support.function.builtin.sfortran
      m = substr(s, 2, 3) // ifelse(a, b, c, d)
#         ^^^^^^ support.function.builtin.sfortran
#                            ^^^^^^ support.function.builtin.sfortran
      ifdef(DEBUG, x = 1) ifnotdef(DEBUG, x = 0)
#     ^^^^^ support.function.builtin.sfortran
#                         ^^^^^^^^ support.function.builtin.sfortran
      p = $0 + $x + Define(a, b)
#         ^^ - variable
#              ^^ - variable
#                   ^^^^^^ - keyword
