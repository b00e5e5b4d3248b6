# SYNTAX TEST "source.sfortran" "statement words, braces, comments and literal lines"
      if (x > 0) {
#     ^^ keyword.control.sfortran
#           ^ keyword.operator.comparison.sfortran
#             ^ constant.numeric.decimal.sfortran
#                ^ punctuation.section.block.begin.sfortran
      } else if (x <= 0) [
#     ^ punctuation.section.block.end.sfortran
#       ^^^^ keyword.control.sfortran
#            ^^ keyword.control.sfortran
#                  ^^ keyword.operator.comparison.sfortran
#                        ^ punctuation.section.block.begin.sfortran
      ]
#     ^ punctuation.section.block.end.sfortran
      WHILE (i != n) Repeat
#     ^^^^^ keyword.control.sfortran
#              ^^ keyword.operator.comparison.sfortran
#                    ^^^^^^ keyword.control.sfortran
      until (done | i >= n & !ok)
#     ^^^^^ keyword.control.sfortran
#                 ^ keyword.operator.logical.sfortran
#                     ^^ keyword.operator.comparison.sfortran
#                          ^ keyword.operator.logical.sfortran
#                            ^ keyword.operator.logical.sfortran
      do i = 1, 10; for (j = 1; j < n; j = j + 1) break 2
#     ^^ keyword.control.sfortran
#          ^ keyword.operator.assignment.sfortran
#                   ^^^ keyword.control.sfortran
#                                 ^ keyword.operator.comparison.sfortran
#                                                 ^^^^^ keyword.control.sfortran
#                                                       ^ constant.numeric.decimal.sfortran
      next; return (x); switch (k) { case 1, 3: ; default: }
#     ^^^^ keyword.control.sfortran
#           ^^^^^^ keyword.control.sfortran
#                       ^^^^^^ keyword.control.sfortran
#                                    ^^^^ keyword.control.sfortran
#                                                 ^^^^^^^ keyword.control.sfortran
      include "sizes.inc"
#     ^^^^^^^ keyword.control.import.include.sfortran
#             ^^^^^^^^^^^ string.quoted.double.sfortran
      string name "text"
#     ^^^^^^ storage.type.string.sfortran
#            ^^^^ - keyword
      nextval = ifx + dox + break2
#     ^^^^^^^ - keyword
#               ^^^ - keyword
#                     ^^^ - keyword
#                           ^^^^^^ - keyword
      x = y  # a comment with if and 'quotes'
#            ^ comment.line.number-sign.sfortran punctuation.definition.comment.sfortran
#             ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ comment.line.number-sign.sfortran
#                             ^^ - keyword
%      format(1x, 'if' # not a comment)
# <- meta.literal-line.sfortran punctuation.definition.literal-line.sfortran
#^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ meta.literal-line.sfortran string.unquoted.literal-line.sfortran
#                      ^ - comment
      x = 5 % 3
#           ^ - meta.literal-line
      integer function f(a)
#     ^^^^^^^ storage.type.sfortran
#             ^^^^^^^^ keyword.other.sfortran
      if (a .eq. b .and. .not. c) call g
#           ^^^^ keyword.operator.word.sfortran
#                  ^^^^^ keyword.operator.word.sfortran
#                        ^^^^^ keyword.operator.word.sfortran
#                                 ^^^^ keyword.other.sfortran
