// Whole translations of while, repeat/until, do, for, break and next, and of the closing step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace pp::test {
namespace {

using LoopCase = TranslationCase;

class LoopTranslation : public TranslationTest {};

TEST_P(LoopTranslation, WritesExpectedLines) {
    check();
}

// ---------------------------------------------------------------------------------------------
// while and repeat/until

const LoopCase WHILE_REPEAT_CASES[] = {
    {"WhileOneLine", "while (i < n) i = i + 1\n",
     lines({"23000 IF(.NOT.(I .LT. N))GOTO 23001", "      I = I + 1", "      GOTO 23000",
            "23001 CONTINUE"}),
     0},
    {"RepeatBlockUntilAfterBrace", "repeat {\ni = i + 1\n} until (i >= n)\n",
     lines({"23000 CONTINUE", "      I = I + 1", "23001 IF(.NOT.(I .GE. N))GOTO 23000",
            "23002 CONTINUE"}),
     0},
    {"RepeatBlockWithoutUntil", "repeat {\ni = i + 1\n}\n",
     lines({"23000 CONTINUE", "      I = I + 1", "23001 GOTO 23000", "23002 CONTINUE"}), 0},
    {"UntilOnLineAfterBrace", "repeat {\nx = 1\n}\nuntil (a)\n",
     lines({"23000 CONTINUE", "      X = 1", "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}), 0},
    {"RepeatBodyAndUntilOnThreeLines", "repeat\nx = 1\nuntil (a)\n",
     lines({"23000 CONTINUE", "      X = 1", "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}), 0},
    // Without a semicolon the until is part of the assignment, and the loop has no test.
    {"RepeatUntilOnOneLineIsCopiedIntoStatement", "repeat x = 1 until (a)\n",
     lines({"23000 CONTINUE", "      X = 1 UNTIL (A)", "23001 GOTO 23000", "23002 CONTINUE"}), 0},
    {"RepeatUntilOnOneLineAfterSemicolon", "repeat x = 1; until (a)\n",
     lines({"23000 CONTINUE", "      X = 1", "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}), 0},
    {"LabelledWhileWritesContinueFirst", "10 while (x) y = 1\n",
     lines({"10    CONTINUE", "23000 IF(.NOT.(X))GOTO 23001", "      Y = 1", "      GOTO 23000",
            "23001 CONTINUE"}),
     0},
    {"WhileConditionOverTwoLines",
     "while (alpha1 > 0 & alpha2 > 0 &\n   alpha3 > 0 & alpha4 > 0)\nx = 1\n",
     lines({"23000 IF(.NOT.(ALPHA1 .GT. 0 .AND. ALPHA2 .GT. 0 .AND. ALPHA3 .GT. 0 .AN",
            "     *D. ALPHA4 .GT. 0))GOTO 23001", "      X = 1", "      GOTO 23000",
            "23001 CONTINUE"}),
     0},
    // The do closes first, then the while, and the until reaches the repeat.
    {"NestedLoopsCloseInnermostFirst", "repeat\nwhile (b)\ndo i = 1, 2\nx = 1\nuntil (a)\n",
     lines({"23000 CONTINUE", "23003 IF(.NOT.(B))GOTO 23004", "      DO 23005 I = 1, 2",
            "      X = 1", "23005 CONTINUE", "23006 CONTINUE", "      GOTO 23003", "23004 CONTINUE",
            "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}),
     0},
    {"TwoWhilesCloseInnermostFirst", "while (a)\nwhile (b)\nx = 1\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "23002 IF(.NOT.(B))GOTO 23003", "      X = 1",
            "      GOTO 23002", "23003 CONTINUE", "      GOTO 23000", "23001 CONTINUE"}),
     0},
};

INSTANTIATE_TEST_SUITE_P(WhileRepeat, LoopTranslation, ::testing::ValuesIn(WHILE_REPEAT_CASES),
                         case_name);

// ---------------------------------------------------------------------------------------------
// An until that closes a repeat is used up: the constructs below the repeat see the statement
// after the until's condition as their lookahead.

const LoopCase UNTIL_LOOKAHEAD_CASES[] = {
    // The outer repeat ends with its plain jump back; y = 2 stays an ordinary statement.
    {"OuterRepeatAfterInnerUntil", "repeat repeat x = 1; until (a)\ny = 2\n",
     lines({"23000 CONTINUE", "23003 CONTINUE", "      X = 1", "23004 IF(.NOT.(A))GOTO 23003",
            "23005 CONTINUE", "23001 GOTO 23000", "23002 CONTINUE", "      Y = 2"}),
     0},
    {"OuterRepeatAfterInnerUntilOnOwnLines", "repeat\nrepeat\nx = 1\nuntil (a)\ny = 2\n",
     lines({"23000 CONTINUE", "23003 CONTINUE", "      X = 1", "23004 IF(.NOT.(A))GOTO 23003",
            "23005 CONTINUE", "23001 GOTO 23000", "23002 CONTINUE", "      Y = 2"}),
     0},
    // The if waits for its else.
    {"IfWaitsForElseAfterUntil", "if (c) repeat x = 1; until (a)\nelse y = 2\n",
     lines({"      IF(.NOT.(C))GOTO 23000", "23002 CONTINUE", "      X = 1",
            "23003 IF(.NOT.(A))GOTO 23002", "23004 CONTINUE", "      GOTO 23001", "23000 CONTINUE",
            "      Y = 2", "23001 CONTINUE"}),
     0},
    // A while below the repeat needs no lookahead: its closing lines come before anything the
    // next statement reports.
    {"NextStatementReadAfterClosingLines", "while (b)\nrepeat\nx = 1\nuntil (a)\n\"abc\n",
     lines({"23000 IF(.NOT.(B))GOTO 23001", "23002 CONTINUE", "      X = 1",
            "23003 IF(.NOT.(A))GOTO 23002", "23004 CONTINUE", "      GOTO 23000", "23001 CONTINUE",
            "error at line 5: MISSING QUOTE.", "      3Habc"}),
     1},
};

// The until read ahead by the closing step: used up by the repeat that it closes, whether read
// again (capitals, a definition) or not; a statement of its own where no repeat takes it.
const LoopCase UNTIL_READ_AHEAD_CASES[] = {
    {"UntilAfterIfInRepeat", "repeat\nif (b) x = 1\nuntil (a)\n",
     lines({"23000 CONTINUE", "      IF(.NOT.(B))GOTO 23003", "      X = 1", "23003 CONTINUE",
            "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}),
     0},
    {"CapitalisedUntil", "repeat\nx = 1\nUNTIL (a)\n",
     lines({"23000 CONTINUE", "      X = 1", "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}), 0},
    {"UntilFromADefinition", "define(stop,until)\nrepeat\nx = 1\nstop (a)\n",
     lines({"23000 CONTINUE", "      X = 1", "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}), 0},
    {"UntilWithoutRepeat", "x = 1\nuntil y = 2\n", lines({"      X = 1", "      Y = 2"}), 0},
    {"UntilInsideTheRepeatsBraces", "repeat {\nuntil y = 2\n}\n",
     lines({"23000 CONTINUE", "      Y = 2", "23001 GOTO 23000", "23002 CONTINUE"}), 0},
};

INSTANTIATE_TEST_SUITE_P(UntilReadAhead, LoopTranslation,
                         ::testing::ValuesIn(UNTIL_READ_AHEAD_CASES), case_name);

INSTANTIATE_TEST_SUITE_P(UntilLookahead, LoopTranslation,
                         ::testing::ValuesIn(UNTIL_LOOKAHEAD_CASES), case_name);

// ---------------------------------------------------------------------------------------------
// do and for

const LoopCase DO_FOR_CASES[] = {
    {"DoLoop", "do i = 1, n\na(i) = 0\n",
     lines({"      DO 23000 I = 1, N", "      A(I) = 0", "23000 CONTINUE", "23001 CONTINUE"}), 0},
    {"LabelledDoKeepsLabelOnDo", "10 do i = 1, n\nx = i\n",
     lines({"10    DO 23000 I = 1, N", "      X = I", "23000 CONTINUE", "23001 CONTINUE"}), 0},
    // The control keeps the blank that followed the user's label.
    {"DoWithUserTerminalLabel", "do 10 i = 1, n\n10 x = i\n",
     lines({"      DO 10  I = 1, N", "10    X = I", "23000 CONTINUE", "23001 CONTINUE"}), 0},
    // The label may come from a macro: its expansion is the number read after "do".
    {"DoWithUserLabelFromAMacro", "define(lab,10)\ndo lab i = 1, n\n10 x = i\n",
     lines({"      DO 10  I = 1, N", "10    X = I", "23000 CONTINUE", "23001 CONTINUE"}), 0},
    {"ForLoop", "for (i = 1; i <= n; i = i + 1)\ns = s + a(i)\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LE. N))GOTO 23002", "      S = S + A(I)",
            "23001 I = I + 1", "      GOTO 23000", "23002 CONTINUE"}),
     0},
    {"ForWithoutClauses", "for (;;)\ns = s + a(i)\n",
     lines({"23000 CONTINUE", "      S = S + A(I)", "23001 GOTO 23000", "23002 CONTINUE"}), 0},
    {"LabelledForWritesContinueFirst", "10 for (i = 1; i < 3; i = i + 1) y = 1\n",
     lines({"10    CONTINUE", "      I = 1", "23000 IF(.NOT.(I .LT. 3))GOTO 23002", "      Y = 1",
            "23001 I = I + 1", "      GOTO 23000", "23002 CONTINUE"}),
     0},
    {"IncrementOverTwoLines", "for (i = 1; i < n; i = i +\n    1)\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002", "      X = I", "23001 I = I + 1",
            "      GOTO 23000", "23002 CONTINUE"}),
     0},
    {"ConditionOverTwoLines", "for (i = 1; i < n &\n  i < m; i = i + 1)\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N .AND. I .LT. M))GOTO 23002", "      X = I",
            "23001 I = I + 1", "      GOTO 23000", "23002 CONTINUE"}),
     0},
    // The body ends in a transfer, but the increment is reached by next: its jump back stays.
    {"BodyEndingInReturnKeepsTheJumpBack", "for (i = 1; i < n; i = i + 1)\nreturn\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002", "      RETURN", "23001 I = I + 1",
            "      GOTO 23000", "23002 CONTINUE"}),
     0},
    {"IncrementDropsUnderscoreAndLineEnd", "for (i = 1; i < n; i = i _\n+ 1)\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002", "      X = I", "23001 I = I + 1",
            "      GOTO 23000", "23002 CONTINUE"}),
     0},
    {"NestedParenthesesInConditionAndIncrement", "for (i = 1; f(i) > 0; i = f(i))\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(F(I) .GT. 0))GOTO 23002", "      X = I",
            "23001 I = F(I)", "      GOTO 23000", "23002 CONTINUE"}),
     0},
    // The condition and the increment read on past what the line gives straight: defined
    // words, quotes, comments, "_" and line ends.
    {"DefinedWordsInConditionAndIncrement",
     "define(lim,9)\ndefine(step,2)\nfor (i = 1; i < lim; i = i + step)\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. 9))GOTO 23002", "      X = I", "23001 I = I + 2",
            "      GOTO 23000", "23002 CONTINUE"}),
     0},
    {"QuotedBraceAndContinuationInCondition",
     "for (i = 1; a(i) != '}' & _\n  b; i = i + 1)\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(A(I) .NE. 1H} .AND.  B))GOTO 23002", "      X = I",
            "23001 I = I + 1", "      GOTO 23000", "23002 CONTINUE"}),
     0},
    {"IncrementWithCommentBeforeItsParenthesis",
     "for (i = 1; i < n; i = i + 1  # count\n)\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002", "      X = I", "23001 I = I + 1",
            "      GOTO 23000", "23002 CONTINUE"}),
     0},
    // The increment ends at its unmatched ")"; the body follows on the same line.
    {"IncrementWithNestedCallsAndBasedNumber", "for (i = 1; i < n; I = f(g(i), 8%17) & m) x = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002", "      X = I",
            "23001 I = F(G(I), 15) .AND. M", "      GOTO 23000", "23002 CONTINUE"}),
     0},
    // include in the increment is acted on, not stored.
    {"IncludeInIncrementIsActedOn", "for (;; include nofile)\nx = 1\n",
     lines({"23000 CONTINUE", "error at line 1: CAN'T OPEN INCLUDE.", "      X = 1",
            "23001 GOTO 23000", "23002 CONTINUE"}),
     1},
    // A word read to tell a clause or label from what follows is put back lowered: read again,
    // a capitalised word whose lower case is defined expands.
    {"CapitalisedWordAfterDoIsReadAgainLowered", "define(lim,9)\ndo LIM = 1, 2\nx = 1\n",
     lines({"      DO 23000 9 = 1, 2", "      X = 1", "23000 CONTINUE", "23001 CONTINUE"}), 0},
    {"CapitalisedWordsOfForClausesAreReadAgainLowered",
     "define(lim,9)\nfor (LIM = 1; LIM < n; i = i + 1)\nx = i\n",
     lines({"      9 = 1", "23000 IF(.NOT.(9 .LT. N))GOTO 23002", "      X = I", "23001 I = I + 1",
            "      GOTO 23000", "23002 CONTINUE"}),
     0},
    // Each loop writes its own clause; after the inner loops the outer clause is found again,
    // and the second inner loop finds its clause where the first one's was.
    {"NestedForLoops",
     "for (i = 1; i < n; i = i + 1) {\nfor (j = 1; j < m; j = j + 2)\nx = i + j\n"
     "for (;; k = k - 1)\ny = k\n}\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002", "      J = 1",
            "23003 IF(.NOT.(J .LT. M))GOTO 23005", "      X = I + J", "23004 J = J + 2",
            "      GOTO 23003", "23005 CONTINUE", "23006 CONTINUE", "      Y = K",
            "23007 K = K - 1", "      GOTO 23006", "23008 CONTINUE", "23001 I = I + 1",
            "      GOTO 23000", "23002 CONTINUE"}),
     0},
    // The unmatched parenthesis ends the condition; the text up to the next one is the
    // increment.
    {"InvalidForClause", "for (i = 1; i < n)\nk = k + 1)\nx = i\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N)))GOTO 23002",
            "error at line 1: INVALID FOR CLAUSE.", "      X = I", "23001 K = K + 1",
            "      GOTO 23000", "23002 CONTINUE"}),
     1},
    {"ForMissingLeftParen", "for x\ny = 1\n",
     lines({"error at line 1: MISSING LEFT PAREN.", "      Y = 1", "23000 CONTINUE",
            "23001 CONTINUE"}),
     1},
    // The inner for stored no clause: it writes the targets of its break and next, and the
    // outer loop still gets its own clause.
    {"ForMissingLeftParenInsideFor", "for (i = 1; i < n; i = i + 1)\nfor x\nif (y) break\n",
     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002",
            "error at line 2: MISSING LEFT PAREN.", "      IF(.NOT.(Y))GOTO 23006",
            "      GOTO 23004", "23006 CONTINUE", "23003 CONTINUE", "23004 CONTINUE",
            "23001 I = I + 1", "      GOTO 23000", "23002 CONTINUE"}),
     1},
};

INSTANTIATE_TEST_SUITE_P(DoFor, LoopTranslation, ::testing::ValuesIn(DO_FOR_CASES), case_name);

// ---------------------------------------------------------------------------------------------
// The increment store: INCREMENT_STORE_CAPACITY positions shared by the clauses of all open for
// loops; the EOS of the last clause may lie at the position before the last at most.

std::string run_of(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// An increment clause spread over 52 lines: 51 lines of 79 letters and a "+", then `tail` z; it
// holds 4080 + tail characters. Each line is given with its line end; the last one closes the
// for.
constexpr int CLAUSE_LINES = 51;
static_assert(CLAUSE_LINES * 80 + 14 == INCREMENT_STORE_CAPACITY - 2, "14 z end at the last EOS");
char clause_letter(int line) {
    return static_cast<char>('a' + line % 25);
}
std::string long_clause_lines(int tail) {
    std::string s;
    for (int i = 0; i < CLAUSE_LINES; ++i) s += run_of(clause_letter(i), 79) + "+\n";
    return s + run_of('z', tail) + ")\n";
}

// The clause as written at the bottom of the loop after `label`: 66 columns per line.
std::vector<std::string> long_clause_output(const std::string& label, int tail) {
    std::string text;
    for (int i = 0; i < CLAUSE_LINES; ++i)
        text += run_of(static_cast<char>(clause_letter(i) - 'a' + 'A'), 79) + "+";
    text += run_of('Z', tail);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < text.size(); p += 66)
        out.push_back((p == 0 ? label + " " : std::string("     *")) + text.substr(p, 66));
    return out;
}

std::string join(const std::vector<std::string>& ls) {
    std::string s;
    for (const std::string& l : ls) s += l + '\n';
    return s;
}

std::vector<LoopCase> increment_store_cases() {
    std::vector<LoopCase> cases;
    {
        // 4094 characters from position 1: EOS at 4095.
        std::vector<std::string> out = {"23000 CONTINUE", "      X = 1"};
        for (const std::string& l : long_clause_output("23001", 14)) out.push_back(l);
        out.insert(out.end(), {"      GOTO 23000", "23002 CONTINUE"});
        cases.push_back({"ClauseEndingBeforeTheLastPosition",
                         "for (;;\n" + long_clause_lines(14) + "x = 1\n", join(out), 0});
    }
    cases.push_back({"ClauseOneCharacterTooLong", "for (;;\n" + long_clause_lines(15) + "x = 1\n",
                     lines({"23000 CONTINUE", "error at line 53: FOR CLAUSE TOO LONG."}), 2});
    {
        // The outer clause "i = i + 1" takes positions 1 to 10; 4084 characters from 11.
        std::vector<std::string> out = {"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002",
                                        "23003 CONTINUE", "      X = 1"};
        for (const std::string& l : long_clause_output("23004", 4)) out.push_back(l);
        out.insert(out.end(), {"      GOTO 23003", "23005 CONTINUE", "23001 I = I + 1",
                               "      GOTO 23000", "23002 CONTINUE"});
        cases.push_back(
            {"InnerClauseEndingBeforeTheLastPosition",
             "for (i = 1; i < n; i = i + 1)\nfor (;;\n" + long_clause_lines(4) + "x = 1\n",
             join(out), 0});
    }
    cases.push_back({"InnerClauseOneCharacterTooLong",
                     "for (i = 1; i < n; i = i + 1)\nfor (;;\n" + long_clause_lines(5) + "x = 1\n",
                     lines({"      I = 1", "23000 IF(.NOT.(I .LT. N))GOTO 23002", "23003 CONTINUE",
                            "error at line 54: FOR CLAUSE TOO LONG."}),
                     2});
    // An empty clause still fits at the last position; the next one would start beyond the store.
    cases.push_back({"ClauseStartBeyondStore",
                     "for (;;\n" + long_clause_lines(14) + "for (;;)\nfor (;;)\nx = 1\n",
                     lines({"23000 CONTINUE", "23003 CONTINUE", "23006 CONTINUE",
                            "error at line 55: FOR CLAUSE TOO LONG."}),
                     2});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(IncrementStore, LoopTranslation,
                         ::testing::ValuesIn(increment_store_cases()), case_name);

// ---------------------------------------------------------------------------------------------
// break and next

const LoopCase BREAK_NEXT_CASES[] = {
    // break and next at the line end, after blanks, a comment or a tab, or with a level before a
    // comment; the lines after them keep their numbers.
    {"BreakAndNextAtTheLineEnd",
     "while (a) {\nbreak   # out\nx = 1\nnext\t\ny = 2\nbreak 1 # one\n\"abc\n}\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "      GOTO 23001", "      X = 1", "      GOTO 23000",
            "      Y = 2", "      GOTO 23001", "error at line 7: MISSING QUOTE.", "      3Habc",
            "      GOTO 23000", "23001 CONTINUE"}),
     1},
    {"BreakTwoAndNextInForInWhile",
     "while (a) {\nfor (i = 1; i <= n; i = i + 1) {\nif (b(i) == 0) break 2\n"
     "if (b(i) < 0) next\n}\n}\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "      I = 1", "23002 IF(.NOT.(I .LE. N))GOTO 23004",
            "      IF(.NOT.(B(I) .EQ. 0))GOTO 23005", "      GOTO 23001", "23005 CONTINUE",
            "      IF(.NOT.(B(I) .LT. 0))GOTO 23007", "      GOTO 23003", "23007 CONTINUE",
            "23003 I = I + 1", "      GOTO 23002", "23004 CONTINUE", "      GOTO 23000",
            "23001 CONTINUE"}),
     0},
    // What follows break or next on its line is read again as the next token.
    {"BreakBeforeBraceOnTheSameLine", "while (a) { break }\ny = 1\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "      GOTO 23001", "23001 CONTINUE", "      Y = 1"}),
     0},
    {"NextBeforeAStatementOnTheSameLine", "while (a) {\nif (b) next x = 1\n}\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "      IF(.NOT.(B))GOTO 23002", "      GOTO 23000",
            "23002 CONTINUE", "      X = 1", "      GOTO 23000", "23001 CONTINUE"}),
     0},
    {"BreakBeforeClosingWhileLeavesOutJumpBack", "while (a) {\nx = 1\nbreak\n}\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "      X = 1", "      GOTO 23001", "23001 CONTINUE"}),
     0},
    {"BreakInRepeatKeepsJumpBack", "repeat {\nx = 1\nbreak\n}\n",
     lines({"23000 CONTINUE", "      X = 1", "      GOTO 23002", "23001 GOTO 23000",
            "23002 CONTINUE"}),
     0},
    {"NextInRepeatReachesUntil", "repeat {\nif (b) next\nx = 1\n} until (a)\n",
     lines({"23000 CONTINUE", "      IF(.NOT.(B))GOTO 23003", "      GOTO 23001", "23003 CONTINUE",
            "      X = 1", "23001 IF(.NOT.(A))GOTO 23000", "23002 CONTINUE"}),
     0},
    {"NextInDoReachesTerminalContinue", "do i = 1, n\n{\nif (b) next\nx = i\n}\n",
     lines({"      DO 23000 I = 1, N", "      IF(.NOT.(B))GOTO 23002", "      GOTO 23000",
            "23002 CONTINUE", "      X = I", "23000 CONTINUE", "23001 CONTINUE"}),
     0},
    // break 2 leaves the while and the do, break 3 the repeat; next 2 ends the pass of the do.
    {"LevelsAcrossMixedLoops",
     "repeat {\ndo i = 1, n\n{\nwhile (a) {\nif (b) break 2\nif (c) break 3\nnext 2\n}\n}\n"
     "} until (d)\n",
     lines({"23000 CONTINUE", "      DO 23003 I = 1, N", "23005 IF(.NOT.(A))GOTO 23006",
            "      IF(.NOT.(B))GOTO 23007", "      GOTO 23004", "23007 CONTINUE",
            "      IF(.NOT.(C))GOTO 23009", "      GOTO 23002", "23009 CONTINUE",
            "      GOTO 23003", "23006 CONTINUE", "23003 CONTINUE", "23004 CONTINUE",
            "23001 IF(.NOT.(D))GOTO 23000", "23002 CONTINUE"}),
     0},
    {"BreakZeroLeavesInnermostLoop", "while (a) {\nfor (;;) {\nbreak 0\n}\n}\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "23002 CONTINUE", "      GOTO 23004",
            "23003 GOTO 23002", "23004 CONTINUE", "      GOTO 23000", "23001 CONTINUE"}),
     0},
    {"BreakLevelBeyondLoops", "while (a) break 2\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "error at line 1: ILLEGAL BREAK.", "      GOTO 23000",
            "23001 CONTINUE"}),
     1},
    // Levels are counted in 32 bits: 2147483648 less one is 2147483647, a loop that does not
    // exist, while 4294967297 wraps to 1.
    {"BreakLevelWrapsToNoLoop", "while (a) break 2147483648\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "error at line 1: ILLEGAL BREAK.", "      GOTO 23000",
            "23001 CONTINUE"}),
     1},
    {"NextLevelWrapsToNoLoop", "while (a) next 2147483648\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "error at line 1: ILLEGAL NEXT.", "      GOTO 23000",
            "23001 CONTINUE"}),
     1},
    {"BreakLevelWrapsToOne", "while (a) break 4294967297\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "      GOTO 23001", "23001 CONTINUE"}), 0},
    {"NextOutsideLoops", "if (a) next\n",
     lines({"      IF(.NOT.(A))GOTO 23000", "error at line 1: ILLEGAL NEXT.", "23000 CONTINUE"}),
     1},
    // The semicolon goes with the break, so the if still waits for its else.
    {"BreakSemicolonElse", "while (a) if (x) break; else y = 1\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "      IF(.NOT.(X))GOTO 23002", "      GOTO 23001",
            "23002 CONTINUE", "      Y = 1", "23003 CONTINUE", "      GOTO 23000",
            "23001 CONTINUE"}),
     0},
    // After a level the semicolon is an empty statement of its own: it closes the if and both
    // loops, and the else finds no if (and opens nothing).
    {"BreakLevelSemicolonElse", "while (a)\nwhile (b)\nif (x) break 2; else y = 1\n",
     lines({"23000 IF(.NOT.(A))GOTO 23001", "23002 IF(.NOT.(B))GOTO 23003",
            "      IF(.NOT.(X))GOTO 23004", "      GOTO 23001", "23004 CONTINUE",
            "      GOTO 23002", "23003 CONTINUE", "      GOTO 23000", "23001 CONTINUE",
            "error at line 3: ILLEGAL ELSE.", "      Y = 1"}),
     1},
};

INSTANTIATE_TEST_SUITE_P(BreakNext, LoopTranslation, ::testing::ValuesIn(BREAK_NEXT_CASES),
                         case_name);

}  // namespace
}  // namespace pp::test
