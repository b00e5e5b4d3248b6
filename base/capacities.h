// Every fixed capacity of the translator, in one place. Each limit is tested where an element is
// added; exhausting one is reported through the diagnostics stage.
#pragma once

namespace pp {

inline constexpr int TOKEN_CAPACITY = 100;      // token buffers of parser, generators, macro engine
inline constexpr int NAME_CAPACITY = 30;        // include file name and remembered function name
inline constexpr int OPEN_NAME_LENGTH = 20;     // codes of a file name used to open the file
inline constexpr int LINE_COLUMNS = 80;         // columns of an input line that are read
inline constexpr int PUSHBACK_CAPACITY = 300;   // codes waiting on the push-back stack
inline constexpr int STMT_COLUMNS = 72;         // columns of a fixed-form output line
inline constexpr int STMT_BUF_CAPACITY = 400;   // statement buffer: a literal line of up to 380
                                                // codes (pushed-back text plus one input line)
inline constexpr int RECORD_COLUMNS = 80;       // characters of one output record
inline constexpr long LAST_LABEL = 99999;       // highest generated label: the five columns of
                                                // the label field
inline constexpr int MAX_FILE_LEVEL = 3;        // main input plus two nested includes
inline constexpr int NAME_STACK_CAPACITY = 90;  // names of the open included files
inline constexpr int FILE_SLOT_COUNT = 32;      // numbered file slots 0..31
inline constexpr int PATH_CAPACITY = 4096;      // characters of a file path the program opens
inline constexpr int MAX_LINK_HOPS = 40;        // symbolic links followed to an output file

inline constexpr int DEF_POOL_CAPACITY = 9000;    // definition table text pool
inline constexpr int DEF_ENTRY_CAPACITY = 900;    // definition table entries
inline constexpr int DEF_CHAINS = 37;             // hash chains of the definition table
inline constexpr int DEFINITION_CAPACITY = 2500;  // one definition body, EOS included

inline constexpr int CALL_STACK_CAPACITY = 50;   // macro calls open at once
inline constexpr int ARG_STACK_CAPACITY = 100;   // entries of all open calls
inline constexpr int EVAL_STACK_CAPACITY = 500;  // text of all entries of open calls
inline constexpr long MAX_EXPANSIONS = 100000;   // expansions allowed between two input records

inline constexpr int CONSTRUCT_STACK_CAPACITY = 100;  // construct stack, bottom marker included
inline constexpr int INCREMENT_STORE_CAPACITY = 200;  // increment clauses of open for loops
inline constexpr int SWITCH_TABLE_CAPACITY = 1000;    // headers and case entries of open switches
inline constexpr int SWITCH_TABLE_LIMIT = 997;        // last start position of a header or entry
inline constexpr int STRING_BUFFER_CAPACITY = 500;    // names and values of pending strings
inline constexpr int HELD_OUTPUT_CAPACITY = 1 << 20;  // bytes of output held while loops are open
                                                      // in the structured form
inline constexpr int HELD_OUTPUT_MARGIN = 1 << 17;    // room the held output keeps for a statement
inline constexpr int NEXT_SITE_CAPACITY = 200;        // next statements of open repeat loops

inline constexpr int REPLY_CAPACITY = 255;                         // one console reply
inline constexpr int CONSOLE_LINE_CAPACITY = PATH_CAPACITY + 256;  // one report on standard error
inline constexpr int NUMBER_TEXT_CAPACITY = 24;   // decimal text of one number, sign included
inline constexpr int BUILTIN_NAME_CAPACITY = 16;  // name of a built-in macro, EOS included

inline constexpr int DEPENDENCY_POOL_CAPACITY = 1 << 16;  // characters of the names recorded for
                                                          // the dependency file
inline constexpr int DEPENDENCY_NAME_CAPACITY = 2000;     // distinct names recorded for it

}  // namespace pp
