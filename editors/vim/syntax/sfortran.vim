" Vim syntax file
" Language: structured Fortran, the sources that preprocessor translates into fixed-form Fortran
" Files:    *.r (ftdetect/sfortran.vim); included files with a modeline such as "# vim: ft=sfortran"
"
" The statement words are read in any letter case, as the translator reads them; macro names
" (define, mdefine and the built-ins) only as written. A line with % in column 1 is copied to the
" output as it stands, so nothing inside it is coloured but the %.

if exists("b:current_syntax")
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syn case ignore
syn keyword sfortranConditional if else switch case default
syn keyword sfortranRepeat      while repeat until do for
syn keyword sfortranStatement   break next return
syn keyword sfortranInclude     include
syn keyword sfortranStringDecl  string
" Words of the Fortran statements that pass through.
syn keyword sfortranType        integer real complex logical character
syn match   sfortranType        "\<double\s*precision\>"
syn keyword sfortranFortran     program subroutine function end call goto continue stop pause
syn keyword sfortranFortran     format data common dimension equivalence external intrinsic
syn keyword sfortranFortran     implicit parameter save entry read write print open close rewind
syn keyword sfortranFortran     backspace endfile inquire assign then
syn match   sfortranWordOperator "\.\(eq\|ne\|lt\|le\|gt\|ge\|and\|or\|not\|eqv\|neqv\)\."
syn match   sfortranBoolean     "\.\(true\|false\)\."
syn case match

syn keyword sfortranDefine      define mdefine
syn keyword sfortranBuiltin     incr substr ifelse arith ifdef ifnotdef

" A number in a base from 2 to 36: 16%ff, 8%17, 2%101.
syn match   sfortranNumber      "\<\d\+\(\.\d*\)\=\([eEdD][-+]\=\d\+\)\="
syn match   sfortranBaseNumber  "\<\([2-9]\|[12]\d\|3[0-6]\)%[0-9A-Za-z]\+"
syn match   sfortranOperator    "<=\|>=\|==\|!=\|\^=\|\~=\|[<>!^~&|]"
syn match   sfortranBrace       "[{}[\]]"

" Macro arguments, and text quoted from expansion between $( and $), which nest.
syn match   sfortranArgument    "\$[1-9]"
syn region  sfortranQuotedText  matchgroup=sfortranQuoteMark start="\$(" end="\$)"
      \ contains=sfortranQuotedText,sfortranArgument,sfortranString

" Quoted strings: a doubled quote stands for itself, _ at the line end continues the string on the
" next line, and a line end without it ends an unclosed string.
syn region  sfortranString      start=+'+ skip=+''+ end=+'+ end=+_\@<!$+
      \ contains=sfortranQuoteEscape,sfortranContinuation
syn region  sfortranString      start=+"+ skip=+""+ end=+"+ end=+_\@<!$+
      \ contains=sfortranQuoteEscape,sfortranContinuation
syn match   sfortranQuoteEscape +''\|""+ contained
syn match   sfortranContinuation "_$" contained

syn match   sfortranComment     "#.*$" contains=@Spell
" Last, so that it wins over everything that could start in column 1.
syn match   sfortranLiteralLine "^%.*$" contains=sfortranLiteralMark
syn match   sfortranLiteralMark "^%" contained

hi def link sfortranConditional  Conditional
hi def link sfortranRepeat       Repeat
hi def link sfortranStatement    Statement
hi def link sfortranInclude      Include
hi def link sfortranStringDecl   Type
hi def link sfortranType         Type
hi def link sfortranFortran      Keyword
hi def link sfortranWordOperator Operator
hi def link sfortranBoolean      Boolean
hi def link sfortranDefine       Define
hi def link sfortranBuiltin      Function
hi def link sfortranNumber       Number
hi def link sfortranBaseNumber   Number
hi def link sfortranOperator     Operator
hi def link sfortranBrace        Delimiter
hi def link sfortranArgument     Identifier
hi def link sfortranQuoteMark    Special
hi def link sfortranString       String
hi def link sfortranQuoteEscape  SpecialChar
hi def link sfortranContinuation SpecialChar
hi def link sfortranComment      Comment
hi def link sfortranLiteralLine  PreProc
hi def link sfortranLiteralMark  Special

let b:current_syntax = "sfortran"
let &cpo = s:cpo_save
unlet s:cpo_save
