// Every fixed capacity of the translator, in one place. Each limit is tested where an element is
// added; exhausting one is reported through the diagnostics stage. The capacities lie far beyond
// what real sources need; their buffers are set up once and are not cleared at start, so that the
// pages of a large one that a run never reaches cost nothing.
#pragma once

namespace pp {

inline constexpr int PATH_CAPACITY = 4096;        // characters of a file path the program opens
inline constexpr int MAX_LINE_COLUMNS = 10000;    // the most columns of an input line that are read
inline constexpr int DEFAULT_LINE_COLUMNS = 132;  // columns read when no line length is given
inline constexpr int TOKEN_CAPACITY = 16384;  // token buffers of parser, generators, macro engine:
                                              // a quoted text of a whole line, quotes included
inline constexpr int NAME_CAPACITY = PATH_CAPACITY + 4;  // include file name (a file name of the
                                                         // system, between quotes) and remembered
                                                         // function name
// The fuzz build (PP_SMALL_LIMITS) makes the large text limits 16 times smaller: a text that
// grows by a few codes each round costs time quadratic in the push-back capacity before it is
// stopped, and there a runaway must stop well inside the fuzzer's hang limit.
#ifdef PP_SMALL_LIMITS
inline constexpr int LIMIT_SHIFT = 4;
#else
inline constexpr int LIMIT_SHIFT = 0;
#endif

inline constexpr int OPEN_NAME_LENGTH = 20;  // codes of a file name used to open the file
inline constexpr int PUSHBACK_CAPACITY =
    1 << (18 - LIMIT_SHIFT);             // codes waiting on the push-back stack: the
                                         // largest definition body four times
inline constexpr int STMT_COLUMNS = 72;  // columns of a fixed-form output line
inline constexpr int STMT_BUF_CAPACITY =
    STMT_COLUMNS + PUSHBACK_CAPACITY + MAX_LINE_COLUMNS + 2;  // statement buffer: the columns of
                                                              // a line and a literal line
                                                              // (pushed-back text plus one input
                                                              // line)
inline constexpr int RECORD_COLUMNS = 80;                     // characters of one output record
inline constexpr long LAST_LABEL = 99999;     // highest generated label: the five columns of
                                              // the label field
inline constexpr int MAX_INCLUDE_DEPTH = 64;  // included files open inside each other
inline constexpr int MAX_FILE_LEVEL = 1 + MAX_INCLUDE_DEPTH;  // main input plus the included levels
inline constexpr int NAME_STACK_CAPACITY =
    1 + MAX_INCLUDE_DEPTH * NAME_CAPACITY;                   // names of the open included files
inline constexpr int FILE_SLOT_COUNT = 20 + MAX_FILE_LEVEL;  // numbered file slots 0..84: the
                                                             // nested sources from slot 20 up
inline constexpr int MAX_LINK_HOPS = 40;  // symbolic links followed to an output file

inline constexpr int DEF_POOL_CAPACITY = 1 << 20;   // definition table text pool
inline constexpr int DEF_ENTRY_CAPACITY = 1 << 16;  // definition table entries
inline constexpr int DEF_CHAINS = 37;               // hash chains of the definition table
inline constexpr int DEFINITION_CAPACITY =
    1 << (16 - LIMIT_SHIFT);  // one definition body, EOS included

inline constexpr int CALL_STACK_CAPACITY = 1000;  // macro calls open at once
inline constexpr int ARG_STACK_CAPACITY = 2000;   // entries of all open calls (three at least
                                                  // for each call: one-argument calls fill
                                                  // it before the call stack)
inline constexpr int EVAL_STACK_CAPACITY =
    1 << (18 - LIMIT_SHIFT);                     // text of all entries of open calls: the
                                                 // body of each call among them
inline constexpr long MAX_EXPANSIONS = 1000000;  // expansions allowed between two input
                                                 // records: more than the push-back stack
                                                 // holds codes, so that a runaway definition
                                                 // that grows fills that stack first

inline constexpr int CONSTRUCT_STACK_CAPACITY = 4096;  // construct stack, bottom marker included
inline constexpr int KEPT_PLACE_CAPACITY = 100;        // source places of open for loops that
                                                       // line markers keep
inline constexpr int INCREMENT_STORE_CAPACITY = 4096;  // increment clauses of open for loops
inline constexpr int SWITCH_TABLE_CAPACITY = 1 << 16;  // headers and case entries of open switches
inline constexpr int SWITCH_TABLE_LIMIT = SWITCH_TABLE_CAPACITY - 3;  // last start position of a
                                                                      // header or entry
inline constexpr int STRING_BUFFER_CAPACITY = 8192;    // names and values of pending strings
inline constexpr int HELD_OUTPUT_CAPACITY = 1 << 22;   // bytes of output held while loops are open
                                                       // in the structured form
inline constexpr int HELD_OUTPUT_MARGIN = 1 << 20;     // room the held output keeps for a statement
inline constexpr int NEXT_SITE_CAPACITY = 1024;        // next statements of open repeat loops
inline constexpr int PENDING_COMMENT_CAPACITY = 256;   // comments waiting for their place in the
                                                       // structured form
inline constexpr int COMMENT_TEXT_CAPACITY = 1 << 15;  // their text: three of the longest lines

inline constexpr int REPLY_CAPACITY = 255;               // one console reply
inline constexpr int CONSOLE_REPORT_CAPACITY = 1 << 16;  // text of one report on standard error
                                                         // (a larger one goes out in pieces)
inline constexpr int RULE_ID_CAPACITY = 64;              // the id of a message kind
inline constexpr int CALL_NAME_CAPACITY = 256;      // the name of a macro call that a note names
inline constexpr int REPORT_NOTE_CAPACITY = 64;     // notes of one report
inline constexpr int NOTE_TEXT_CAPACITY = 1 << 16;  // characters of the notes of one report
inline constexpr int REPORT_TEXT_CAPACITY = TOKEN_CAPACITY + 64;  // a report's text: a plain
                                                                  // message's name and text
inline constexpr int NUMBER_TEXT_CAPACITY = 24;   // decimal text of one number, sign included
inline constexpr int BUILTIN_NAME_CAPACITY = 16;  // name of a built-in macro, EOS included

inline constexpr int JSON_BUFFER_CAPACITY = 4096;  // the JSON and SARIF forms' text before it is
                                                   // written to standard error
inline constexpr int SARIF_RESULT_LIMIT = 25000;   // results of one SARIF run (GitHub's limit)
inline constexpr int SARIF_RULE_CAPACITY = 256;    // message kinds the SARIF form lists as rules
inline constexpr int VERSION_TEXT_CAPACITY = 32;   // characters of the program's version there
inline constexpr int SARIF_INPUT_CAPACITY = PATH_CAPACITY + 1;  // the input file's name there

inline constexpr int DEPENDENCY_POOL_CAPACITY = 1 << 16;  // characters of the names recorded for
                                                          // the dependency file
inline constexpr int DEPENDENCY_NAME_CAPACITY = 2000;     // distinct names recorded for it

static_assert(TOKEN_CAPACITY >= MAX_LINE_COLUMNS + 3, "a quoted text may fill a whole line");
static_assert(COMMENT_TEXT_CAPACITY >= 3 * MAX_LINE_COLUMNS, "the longest comments fit");
static_assert(MAX_EXPANSIONS > PUSHBACK_CAPACITY, "a growing runaway fills the push-back first");
static_assert(PUSHBACK_CAPACITY >= 4 * DEFINITION_CAPACITY, "the largest body fits four times");
static_assert(EVAL_STACK_CAPACITY >= 4 * DEFINITION_CAPACITY, "a call of the largest body fits");

}  // namespace pp
