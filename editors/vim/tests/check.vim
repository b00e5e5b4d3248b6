" Checks the syntax groups of sample.r: run as
"   vim -Nu NONE -i NONE -es --cmd 'set rtp^=EDITORS/vim' -S check.vim RESULT
" It opens sample.r beside this file, compares the group under each text named below with the
" expected one, writes every difference into RESULT (nothing when all agree) and exits with
" status 1 when there was one.
let s:here = expand('<sfile>:p:h')
let s:result = argv(0)
filetype plugin on
syntax on
execute 'edit ' . fnameescape(s:here . '/sample.r')

" [line, text on that line, which of its occurrences, expected innermost group ('' for none)]
let s:expected = [
      \ [1, 'A sample', 1, 'sfortranComment'],
      \ [2, 'if', 1, 'sfortranConditional'],
      \ [2, '>', 1, 'sfortranOperator'],
      \ [2, '0', 1, 'sfortranNumber'],
      \ [2, '{', 1, 'sfortranBrace'],
      \ [3, '}', 1, 'sfortranBrace'],
      \ [3, 'else', 1, 'sfortranConditional'],
      \ [3, '[', 1, 'sfortranBrace'],
      \ [4, ']', 1, 'sfortranBrace'],
      \ [5, 'WHILE', 1, 'sfortranRepeat'],
      \ [5, '!=', 1, 'sfortranOperator'],
      \ [5, 'repeat', 1, 'sfortranRepeat'],
      \ [6, 'until', 1, 'sfortranRepeat'],
      \ [6, '|', 1, 'sfortranOperator'],
      \ [6, '>=', 1, 'sfortranOperator'],
      \ [6, '&', 1, 'sfortranOperator'],
      \ [6, '!', 1, 'sfortranOperator'],
      \ [7, 'for', 1, 'sfortranRepeat'],
      \ [7, '<', 1, 'sfortranOperator'],
      \ [7, 'break', 1, 'sfortranStatement'],
      \ [8, 'next', 1, 'sfortranStatement'],
      \ [8, 'return', 1, 'sfortranStatement'],
      \ [8, 'switch', 1, 'sfortranConditional'],
      \ [8, 'case', 1, 'sfortranConditional'],
      \ [8, 'default', 1, 'sfortranConditional'],
      \ [9, 'include', 1, 'sfortranInclude'],
      \ [9, 'sizes', 1, 'sfortranString'],
      \ [10, 'string', 1, 'sfortranStringDecl'],
      \ [10, 'name', 1, ''],
      \ [11, 'nextval', 1, ''],
      \ [11, 'ifx', 1, ''],
      \ [12, '#', 1, 'sfortranComment'],
      \ [12, 'if', 1, 'sfortranComment'],
      \ [12, 'quotes', 1, 'sfortranComment'],
      \ [13, '%', 1, 'sfortranLiteralMark'],
      \ [13, 'format', 1, 'sfortranLiteralLine'],
      \ [13, 'if', 1, 'sfortranLiteralLine'],
      \ [13, '#', 1, 'sfortranLiteralLine'],
      \ [14, '16%ff', 1, 'sfortranBaseNumber'],
      \ [14, '8%17', 1, 'sfortranBaseNumber'],
      \ [14, '36%zz', 1, 'sfortranBaseNumber'],
      \ [14, 'zz', 1, 'sfortranBaseNumber'],
      \ [14, '1.5e3', 1, 'sfortranNumber'],
      \ [14, 'e3', 1, 'sfortranNumber'],
      \ [14, '37%1', 1, 'sfortranNumber'],
      \ [14, '%1', 2, ''],
      \ [15, "'It", 1, 'sfortranString'],
      \ [15, "''", 1, 'sfortranQuoteEscape'],
      \ [15, "s'", 1, 'sfortranString'],
      \ [15, '""', 1, 'sfortranQuoteEscape'],
      \ [15, 'hi', 1, 'sfortranString'],
      \ [15, '//', 2, ''],
      \ [15, '"b"', 1, 'sfortranString'],
      \ [16, '#', 1, 'sfortranString'],
      \ [16, '!', 1, 'sfortranOperator'],
      \ [17, '_', 1, 'sfortranContinuation'],
      \ [18, 'continued', 1, 'sfortranString'],
      \ [18, '1', 1, 'sfortranNumber'],
      \ [19, 'unclosed', 1, 'sfortranString'],
      \ [20, 'w', 1, ''],
      \ [20, '1', 1, 'sfortranNumber'],
      \ [21, 'define', 1, 'sfortranDefine'],
      \ [22, 'mdefine', 1, 'sfortranDefine'],
      \ [22, '$(', 1, 'sfortranQuoteMark'],
      \ [22, '$1', 1, 'sfortranArgument'],
      \ [22, '*', 1, 'sfortranQuotedText'],
      \ [22, '$)', 1, 'sfortranQuoteMark'],
      \ [23, 'b$)', 1, 'sfortranQuotedText'],
      \ [23, ', $9', 1, 'sfortranQuotedText'],
      \ [23, '$9', 1, 'sfortranArgument'],
      \ [24, 'incr', 1, 'sfortranBuiltin'],
      \ [24, 'arith', 1, 'sfortranBuiltin'],
      \ [24, 'substr', 1, 'sfortranBuiltin'],
      \ [25, 'ifelse', 1, 'sfortranBuiltin'],
      \ [25, 'ifdef', 1, 'sfortranBuiltin'],
      \ [25, 'ifnotdef', 1, 'sfortranBuiltin'],
      \ [26, 'integer', 1, 'sfortranType'],
      \ [26, 'function', 1, 'sfortranFortran'],
      \ [27, '.eq.', 1, 'sfortranWordOperator'],
      \ [27, '.and.', 1, 'sfortranWordOperator'],
      \ [27, '.not.', 1, 'sfortranWordOperator'],
      \ [27, 'call', 1, 'sfortranFortran'],
      \ [28, '$0', 1, ''],
      \ [28, 'Define', 1, ''],
      \ ]

let s:failures = []
if &filetype !=# 'sfortran'
  call add(s:failures, 'file type of sample.r: "' . &filetype . '", expected "sfortran"')
endif
for [s:line, s:text, s:nth, s:group] in s:expected
  let s:col = -1
  for s:k in range(s:nth)
    let s:col = stridx(getline(s:line), s:text, s:col + 1)
  endfor
  if s:col < 0
    call add(s:failures, 'line ' . s:line . ': no "' . s:text . '"')
    continue
  endif
  let s:actual = synIDattr(synID(s:line, s:col + 1, 1), 'name')
  if s:actual !=# s:group
    call add(s:failures, 'line ' . s:line . ' column ' . (s:col + 1) . ' "' . s:text . '": "'
          \ . s:actual . '", expected "' . s:group . '"')
  endif
endfor
call writefile(s:failures, s:result)
if empty(s:failures)
  qall!
endif
cquit!
