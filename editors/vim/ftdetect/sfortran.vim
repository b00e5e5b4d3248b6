" Structured Fortran sources end in .r. This takes the extension over from the file type that
" Vim gives it by default (R); included files can say "# vim: ft=sfortran" in a modeline.
autocmd BufNewFile,BufRead *.r set filetype=sfortran
