// Whole translations of switch, case and default: table and linear dispatch, label errors, stops.
#include <gtest/gtest.h>

#include <string>

#include "parser/switch_table.h"
#include "tests/support/test_support.h"

namespace pp::test {
namespace {

using SwitchCase = TranslationCase;

// Checks what a switch statement is translated into, down to the exact lines and exit status, and
// then checks the switch table by itself. The rows of a table go through the shared translation
// check, which also repeats each run with small buffers. Two generated sources then take the table
// to its last usable position and one entry past it, where the run must stop. The final test calls
// SwitchTable directly, opening one switch inside another, because entry order and the separation
// of nested switches are easier to see there than in translated output.
class SwitchTranslation : public TranslationTest {};

// One run of this body handles one row. Because the comparison covers the whole output file, a
// changed label number, a missing jump or a message in another place fails the row, even if the
// dispatch would still work.
TEST_P(SwitchTranslation, WritesExpectedLines) {
    // Besides output and status, check() wants an empty console. The error messages in the rows
    // are therefore expected in the output file, at the point where translation had got to when
    // they were reported.
    check();
}

// In a row where the switch comes first, 23000 names both the saved value I23000 and the dispatch,
// 23001 is the end, and blocks count up from 23002. The dispatch follows the blocks, once all
// labels are known. A table is used from three entries on, a range counting as one. In the first
// row the entries 1, 2, 4 and 6-7 make n = 4 and span 7 values, fewer than 2n = 8, so a table is
// written and the gaps 3 and 5 hold the default label 23005. A table not starting at 1 is shifted
// first: 5 to 7 becomes 1 to 3 by subtracting 4.
const SwitchCase kSwitchCases[] = {
    {"DenseValuesWithGapsUseTheTable",
     lines({"switch (k) {", "case 1:", "a = 1", "case 2, 4:", "a = 2", "case 6-7:", "a = 3",
            "default:", "a = 0", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23005 CONTINUE", "      A = 0",
            "      GOTO 23001", "23000 CONTINUE", "      IF(I23000.LT.1.OR.I23000.GT.7)GOTO 23005",
            "      GOTO(23002,23003,23005,23003,23005,23004,23004),I23000", "23001 CONTINUE"}),
     0},
    {"TwoEntriesWithARangeUseTestsWithoutFinalJump",
     lines({"switch (k) {", "case -1:", "a = 1", "case 10-20:", "a = 2", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23000 CONTINUE", "      IF(I23000.EQ.-1)GOTO 23002",
            "      IF(I23000.GE.10.AND.I23000.LE.20)GOTO 23003", "23001 CONTINUE"}),
     0},
    {"NegativeBasedLabelKeepsItsSign",
     lines({"switch (k) {", "case 16%ffffffff: a = 1", "case -16%fffffffe: a = 2", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23000 CONTINUE", "      IF(I23000.EQ.-1)GOTO 23002", "      IF(I23000.EQ.2)GOTO 23003",
            "23001 CONTINUE"}),
     0},
    {"TableStartingAtFiveShiftsDownByFour",
     lines({"switch (k) {", "case 5: a = 1", "case 6: a = 2", "case 7: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      I23000=I23000-4", "      IF(I23000.LT.1.OR.I23000.GT.3)GOTO 23001",
            "      GOTO(23002,23003,23004),I23000", "23001 CONTINUE"}),
     0},
    {"TableStartingAtZeroShiftsUpByOne",
     lines({"switch (k) {", "case 0: a = 1", "case 1, 2: a = 2", "default: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      I23000=I23000+1", "      IF(I23000.LT.1.OR.I23000.GT.3)GOTO 23004",
            "      GOTO(23002,23003,23003),I23000", "23001 CONTINUE"}),
     0},
    {"TableAtTheLowestValueShiftsByItsTrueDistance",
     lines({"switch (k) {", "case -2147483648: a = 1", "case -2147483647: a = 2",
            "case -2147483646: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      I23000=I23000+2147483649", "      IF(I23000.LT.1.OR.I23000.GT.3)GOTO 23001",
            "      GOTO(23002,23003,23004),I23000", "23001 CONTINUE"}),
     0},
    {"RangeFillsOneTableSlotPerValue",
     lines({"switch (k) {", "case 1-3: a = 1", "case 4: a = 2", "case 5: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.LT.1.OR.I23000.GT.5)GOTO 23001",
            "      GOTO(23002,23002,23002,23003,23004),I23000", "23001 CONTINUE"}),
     0},
    {"TwoDenseEntriesUseTestsAndJumpToDefault",
     lines({"switch (k) {", "case 1: a = 1", "case 2: a = 2", "default: a = 0", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 0", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.EQ.1)GOTO 23002", "      IF(I23000.EQ.2)GOTO 23003",
            "      GOTO 23004", "23001 CONTINUE"}),
     0},
    {"WideSpanUsesTestsWithoutDefault",
     lines({"switch (k) {", "case 1: a = 1", "case 5: a = 2", "case 10: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.EQ.1)GOTO 23002", "      IF(I23000.EQ.5)GOTO 23003",
            "      IF(I23000.EQ.10)GOTO 23004", "23001 CONTINUE"}),
     0},
    // The table needs a span of fewer than 2n values: 1 to 5 for three entries is one, 1 to 6 is
    // not.
    {"SpanJustBelowTwiceTheEntriesUsesTheTable",
     lines({"switch (k) {", "case 1: a = 1", "case 2: a = 2", "case 5: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.LT.1.OR.I23000.GT.5)GOTO 23001",
            "      GOTO(23002,23003,23001,23001,23004),I23000", "23001 CONTINUE"}),
     0},
    {"SpanOfTwiceTheEntriesUsesTests",
     lines({"switch (k) {", "case 1: a = 1", "case 2: a = 2", "case 6: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.EQ.1)GOTO 23002", "      IF(I23000.EQ.2)GOTO 23003",
            "      IF(I23000.EQ.6)GOTO 23004", "23001 CONTINUE"}),
     0},
    {"OnlyDefaultDispatchesWithOneJump", lines({"switch (k) {", "default: a = 0", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 0",
            "      GOTO 23001", "23000 CONTINUE", "      GOTO 23002", "23001 CONTINUE"}),
     0},
    {"NegativeAndSignedLabelsAreSortedByLowValue",
     lines({"switch (k) {", "case -2: a = 1", "case -5--3, +4: a = 2", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23003 CONTINUE", "      A = 2", "      GOTO 23001",
            "23000 CONTINUE", "      IF(I23000.GE.-5.AND.I23000.LE.-3)GOTO 23003",
            "      IF(I23000.EQ.-2)GOTO 23002", "      IF(I23000.EQ.4)GOTO 23003",
            "23001 CONTINUE"}),
     0},
    {"DuplicateIsReportedAndRecordedBeforeTheEqualEntry",
     lines({"switch (k) {", "case 1, 2: a = 1", "case 2: a = 2", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "error at line 3: DUPLICATE CASE LABEL.", "23003 CONTINUE",
            "      A = 2", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.LT.1.OR.I23000.GT.2)GOTO 23001",
            "      GOTO(23002,23003,23002),I23000", "23001 CONTINUE"}),
     1},
    // The span 2 would allow the table, but with the overlapping range the list would hold
    // 7 labels, not fewer than 2n = 6.
    {"OverlapsMakingTheListTooLongUseTests",
     lines({"switch (k) {", "case 1-5: a = 1", "case 1: a = 2", "case 2: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "error at line 3: DUPLICATE CASE LABEL.", "23003 CONTINUE",
            "      A = 2", "      GOTO 23001", "error at line 4: DUPLICATE CASE LABEL.",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.EQ.1)GOTO 23003", "      IF(I23000.GE.1.AND.I23000.LE.5)GOTO 23002",
            "      IF(I23000.EQ.2)GOTO 23004", "23001 CONTINUE"}),
     1},
    {"FullRangeInsideASmallSpanDoesNotWriteBillionsOfLabels",
     lines({"switch (k) {", "case -2147483648-2147483647: a = 1", "case -2147483648: a = 2",
            "case -2147483647: a = 3", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "error at line 3: DUPLICATE CASE LABEL.", "23003 CONTINUE",
            "      A = 2", "      GOTO 23001", "error at line 4: DUPLICATE CASE LABEL.",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.EQ.-2147483648)GOTO 23003",
            "      IF(I23000.GE.-2147483648.AND.I23000.LE.2147483647)GOTO 23002",
            "      IF(I23000.EQ.-2147483647)GOTO 23004", "23001 CONTINUE"}),
     1},
    // ub - lb + 1 is above 2^31 here: computed in 32 bits it would wrap below 2n.
    {"ExtremeSpanDoesNotWrapIntoTheTable",
     lines({"switch (k) {", "case -2147483648-2147483647: a = 1", "case 1: a = 2", "case 2: a = 3",
            "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "error at line 3: DUPLICATE CASE LABEL.", "23003 CONTINUE",
            "      A = 2", "      GOTO 23001", "error at line 4: DUPLICATE CASE LABEL.",
            "23004 CONTINUE", "      A = 3", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.GE.-2147483648.AND.I23000.LE.2147483647)GOTO 23002",
            "      IF(I23000.EQ.1)GOTO 23003", "      IF(I23000.EQ.2)GOTO 23004",
            "23001 CONTINUE"}),
     1},
    {"DescendingRangeIsRecordedAsItsLowValue",
     lines({"switch (k) {", "case 5-3: a = 1", "case 7: a = 2", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: ILLEGAL RANGE IN CASE LABEL.",
            "23002 CONTINUE", "      A = 1", "      GOTO 23001", "23003 CONTINUE", "      A = 2",
            "      GOTO 23001", "23000 CONTINUE", "      IF(I23000.EQ.5)GOTO 23002",
            "      IF(I23000.EQ.7)GOTO 23003", "23001 CONTINUE"}),
     1},
    {"WordAsLabelIsReportedAndLeftOut",
     lines({"switch (k) {", "case x: a = 1", "case 3: a = 2", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: INVALID CASE LABEL.",
            "23002 CONTINUE", "      A = 1", "      GOTO 23001", "23003 CONTINUE", "      A = 2",
            "      GOTO 23001", "23000 CONTINUE", "      IF(I23000.EQ.3)GOTO 23003",
            "23001 CONTINUE"}),
     1},
    {"BadSeparatorIsDroppedAndTheListGoesOn",
     lines({"switch (k) {", "case 1;2: a = 1", "case 3: a = 2", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: ILLEGAL CASE SYNTAX.",
            "23002 CONTINUE", "      A = 1", "      GOTO 23001", "23003 CONTINUE", "      A = 2",
            "      GOTO 23001", "23000 CONTINUE", "      IF(I23000.LT.1.OR.I23000.GT.3)GOTO 23001",
            "      GOTO(23002,23002,23003),I23000", "23001 CONTINUE"}),
     1},
    {"LabelsAndSeparatorsMaySpreadOverLines",
     lines({"switch (k) {", "case 1,", "  2", "  , 3", "  :", "a = 1", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23000 CONTINUE", "      IF(I23000.LT.1.OR.I23000.GT.3)GOTO 23001",
            "      GOTO(23002,23002,23002),I23000", "23001 CONTINUE"}),
     0},
    {"MissingLeftBraceIsReportedAndTheSwitchStaysOpen", lines({"switch (k)", "case 1: a = 1", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000",
            "error at line 2: MISSING LEFT BRACE IN SWITCH STATEMENT.", "23002 CONTINUE",
            "      A = 1", "      GOTO 23001", "23000 CONTINUE", "      IF(I23000.EQ.1)GOTO 23002",
            "23001 CONTINUE"}),
     1},
    {"LeftBraceOnTheNextLine", lines({"switch (k)", "{", "case 1: a = 1", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "23000 CONTINUE", "      IF(I23000.EQ.1)GOTO 23002",
            "23001 CONTINUE"}),
     0},
    // The input ends inside a label list, then again with the switch open.
    {"EndOfInputInTheLabelList", lines({"switch (k) {", "case 1,"}),
     lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: UNEXPECTED EOF.",
            "23002 CONTINUE", "error at line 2: UNEXPECTED EOF."}),
     1},
    // The bare ifdef uses up the line end, so the input ends right after default.
    {"EndOfInputAfterDefault", lines({"switch (k) {", "ifdef define default"}),
     lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: UNEXPECTED EOF.",
            "23002 CONTINUE", "error at line 2: UNEXPECTED EOF."}),
     1},
    {"NestedSwitchUsesItsOwnVariableAndTablePart",
     lines({"switch (i) {", "case 1:", "switch (j) {", "case 1: a = 1", "case 2: a = 2", "}",
            "case 2: a = 3", "case 3: a = 4", "}"}),
     lines({"      I23000=(I)",
            "      GOTO 23000",
            "23002 CONTINUE",
            "      I23003=(J)",
            "      GOTO 23003",
            "23005 CONTINUE",
            "      A = 1",
            "      GOTO 23004",
            "23006 CONTINUE",
            "      A = 2",
            "      GOTO 23004",
            "23003 CONTINUE",
            "      IF(I23003.EQ.1)GOTO 23005",
            "      IF(I23003.EQ.2)GOTO 23006",
            "23004 CONTINUE",
            "      GOTO 23001",
            "23007 CONTINUE",
            "      A = 3",
            "      GOTO 23001",
            "23008 CONTINUE",
            "      A = 4",
            "      GOTO 23001",
            "23000 CONTINUE",
            "      IF(I23000.LT.1.OR.I23000.GT.3)GOTO 23001",
            "      GOTO(23002,23007,23008),I23000",
            "23001 CONTINUE"}),
     0},
    // break leaves the loop; blocks ending in break or return get no jump to the switch's end.
    {"BreakAndReturnEndBlocksWithoutJumpToTheEnd",
     lines({"while (x) {", "switch (k) {", "case 1: break", "case 2: return", "default: a = 2", "}",
            "}"}),
     lines({"23000 IF(.NOT.(X))GOTO 23001", "      I23002=(K)", "      GOTO 23002",
            "23004 CONTINUE", "      GOTO 23001", "23005 CONTINUE", "      RETURN",
            "23006 CONTINUE", "      A = 2", "      GOTO 23003", "23002 CONTINUE",
            "      IF(I23002.EQ.1)GOTO 23004", "      IF(I23002.EQ.2)GOTO 23005",
            "      GOTO 23006", "23003 CONTINUE", "      GOTO 23000", "23001 CONTINUE"}),
     0},
    {"StatementsBeforeTheFirstCaseFollowTheJumpToTheDispatch",
     lines({"switch (k) {", "a = 0", "case 1: a = 1", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "      A = 0", "      GOTO 23001",
            "23002 CONTINUE", "      A = 1", "      GOTO 23001", "23000 CONTINUE",
            "      IF(I23000.EQ.1)GOTO 23002", "23001 CONTINUE"}),
     0},
    {"SecondDefaultStopsTheRunWithAPlainMessage",
     lines({"switch (k) {", "default: a = 0", "default: a = 1", "}", "b = 2"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 0",
            "      GOTO 23001", "MULTIPLE DEFAULTS IN SWITCH STATEMENT."}),
     2},
    {"LineEndAfterDefaultStopsTheRunWithAPlainMessage",
     lines({"switch (k) {", "case 1: a = 1", "default", ": a = 0", "}"}),
     lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      A = 1",
            "      GOTO 23001", "MISSING COLON IN CASE OR DEFAULT LABEL."}),
     2},
};

// case_name makes each row's name part of the test name, so a failure points at its row.
// GoogleTest needs these names to be unique within the suite and made of letters, digits and
// underscores, which rules out spaces and hyphens in a new row's name.
INSTANTIATE_TEST_SUITE_P(Switch, SwitchTranslation, ::testing::ValuesIn(kSwitchCases), case_name);

// A switch whose single case lists the values 1 to `count`, one value per line (line 2 holds
// "case 1,", line k + 1 the value k).
std::string switch_with_values(int count) {
    std::string s = "switch (k) {\ncase 1";
    // The line feed after each comma keeps the input lines short however many values there are,
    // and gives each value a line number of its own, which the overflow test relies on to tell
    // which value was refused.
    for (int v = 2; v <= count; ++v) s += ",\n" + std::to_string(v);
    s += ":\na = 1\n}\n";
    return s;
}

// The header takes positions 1 to 3 and every entry three more: entries start at 4, 7, ..., so
// the 21844th entry starts at 65533, the last position a new entry may start at.
constexpr int ENTRIES = 21844;
// Worked out, 4 + 3 * 21843 = 65533. If the limit or the entry size used here changes, the build
// fails at this point, rather than the two tests below silently running somewhere away from the
// boundary.
static_assert(4 + 3 * (ENTRIES - 1) == SWITCH_TABLE_LIMIT, "the last entry starts at the limit");
// The values 1 to 21844 have no gaps, so their span is far below twice the number of entries and
// the dispatch must be a computed goto with one label per value. All values belong to the same
// block, so the label is 23002 throughout and the expected statement can be built by a loop.
TEST(SwitchTable, HoldsEntriesUpToTheLastPosition) {
    Translation r = translate(switch_with_values(ENTRIES));
    // The computed goto is one long statement: 66 text columns per line, then continuations.
    std::string jump = "GOTO(23002";
    // Starts at 2 because the first label is already in the string; that leaves 21843 more, for
    // 21844 in all.
    for (int v = 2; v <= ENTRIES; ++v) jump += ",23002";
    // The finished statement has 10 + 21843 * 6 + 8 = 131076 characters, which is exactly 1986
    // pieces of 66. The last line is therefore full, and the loop below ends without adding an
    // empty continuation.
    jump += "),I23000";
    std::string dispatch;
    // The cut goes by character count alone and may fall inside a label: the first line ends with
    // the "2" of its eleventh label and the next begins with "3002". Six blanks put the text of
    // the first line in column 7. On later lines the star stands in column 6, where fixed-form
    // Fortran looks for a continuation mark, so their text also starts in column 7.
    for (std::size_t at = 0; at < jump.size(); at += 66)
        dispatch += (at == 0 ? "      " : "     *") + jump.substr(at, 66) + "\n";
    // The lowest value is 1, so no shifting line comes before the bounds test. Without a default,
    // values outside 1 to 21844 go straight to the end label 23001.
    EXPECT_EQ(r.output, lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE",
                               "      A = 1", "      GOTO 23001", "23000 CONTINUE",
                               "      IF(I23000.LT.1.OR.I23000.GT.21844)GOTO 23001"}) +
                            dispatch + lines({"23001 CONTINUE"}));
    // Filling the table to its last position is not an error; only the next entry is.
    EXPECT_EQ(r.status, 0);
}

// The extra entry would start at 4 + 3 * 21844 = 65536, past the limit of 65533. Unlike a
// duplicate label, which is reported and lets translation go on, this ends the run with status 2.
TEST(SwitchTable, OneEntryMoreStopsTheRun) {
    Translation r = translate(switch_with_values(ENTRIES + 1));
    EXPECT_EQ(r.output, lines({"      I23000=(K)", "      GOTO 23000",
                               "error at line 21846: SWITCH TABLE OVERFLOW."}));
    EXPECT_EQ(r.status, 2);
}

// The table on its own: entries come back in order of their low value whatever the order of
// insertion; an inner switch has entries and default of its own and gives its part back.
std::vector<std::string> entries(const SwitchTable& t) {
    std::vector<std::string> out;
    // Indices start at 0 for whichever switch is innermost at the time of the call, so the same
    // helper shows the inner entries while that switch is open and the outer ones after it is
    // closed.
    for (int i = 0; i < t.case_count(); ++i) {
        CaseEntry e = t.entry(i);
        // Writes an entry as "low..high:label", for example "-3..-1:23003"; a single value appears
        // with equal ends, as in "5..5:23002". Comparing strings makes a failed test show the
        // entries in readable form. The default is not among them and has to be checked
        // separately.
        out.push_back(std::to_string(e.low) + ".." + std::to_string(e.high) + ":" +
                      std::to_string(e.label));
    }
    return out;
}

// The steps build on one another: the outer switch is filled, an inner one is opened and closed
// over it, and only then are overlapping entries added, since those change the outer list and
// produce messages.
TEST(SwitchTable, KeepsEntriesInOrderAndEachSwitchItsOwnPart) {
    // The empty source is enough, because the rig only supplies the diagnostics and an output file
    // in which reports can be read back. It is declared before the table so that it outlives it.
    // The table tested is a separate one, not the translator's own.
    Rig rig("");
    SwitchTable table(rig.t->diag());
    EXPECT_FALSE(table.has_open_switch());
    // A switch has to be open before entries are added, as they go to the innermost open one.
    table.open_switch();
    // The low values arrive as 5, -3, 7, so the second entry must be placed in front of the first
    // and the third after both. Adding them in rising order would not show that the table sorts.
    table.insert_case(5, 5, 23002);
    table.insert_case(-3, -1, 23003);
    table.insert_case(7, 9, 23004);
    table.set_default(23005);
    // Kept in a variable because the same list is expected twice, before the inner switch is
    // opened and after it is closed.
    const std::vector<std::string> outer = {"-3..-1:23003", "5..5:23002", "7..9:23004"};
    EXPECT_EQ(entries(table), outer);

    // Opened while the outer switch still holds three entries and a default, so the next two
    // checks show that neither is visible from inside.
    table.open_switch();
    EXPECT_EQ(table.case_count(), 0);
    // Zero stands for no default given so far; the outer 23005 must not be handed down.
    EXPECT_EQ(table.default_label(), 0);
    table.insert_case(1, 1, 23008);
    EXPECT_EQ(entries(table), std::vector<std::string>{"1..1:23008"});
    // Closing gives up the inner entry and makes the outer switch current again, with its entries
    // and its default as they were.
    table.close_switch();

    EXPECT_EQ(entries(table), outer);
    EXPECT_EQ(table.default_label(), 23005);
    // None of the entries so far overlaps another in its own switch, so nothing may have been
    // reported. This has to be checked before the overlapping entries below, whose messages go to
    // the same output.
    EXPECT_EQ(rig.output(), "");

    // A new entry is checked against the entries before its place and the one at it: 4..7
    // overlaps 5..5 at its place, -1..0 overlaps -3..-1 before it; one report each.
    table.insert_case(4, 7, 23009);
    // By now the list begins -3..-1, 4..7. The new range goes between them and shares the value -1
    // with the first, but nothing with the second, so it causes one report.
    table.insert_case(-1, 0, 23010);
    EXPECT_EQ(rig.output(), lines({"error at line 1: DUPLICATE CASE LABEL.",
                                   "error at line 1: DUPLICATE CASE LABEL."}));
    // Matches the first open_switch(); the inner one was closed earlier, so after this no switch
    // is left open.
    table.close_switch();
    EXPECT_FALSE(table.has_open_switch());
}

}  // namespace
}  // namespace pp::test
