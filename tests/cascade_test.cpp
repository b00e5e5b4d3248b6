// One message per cause: a mistake that the parser recovers from gives one report, and the
// translation after it goes on as if the mistake had not been there.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace pp::test {
namespace {

struct CascadeCase {
    const char* what;
    std::string source;
    std::string output;  // the whole output file
    int status;
};

TEST(Cascades, OneMistakeGivesOneMessage) {
    std::string elses = "x = 1\n";
    for (int i = 0; i < 99; ++i) elses += "else\n";
    elses += "y = 2\n}\n";
    std::string else_errors = "      X = 1\n";
    for (int i = 0; i < 99; ++i)
        else_errors += "error at line " + std::to_string(i + 2) + ": ILLEGAL ELSE.\n";
    else_errors += "      Y = 2\nerror at line 102: ILLEGAL RIGHT BRACE.\n";
    const CascadeCase cases[] = {
        {"a case label from a macro with a blank before its value",
         lines({"define(ST_OK, 0)", "switch (k) {", "case ST_OK:", "  x = 1", "case 2:", "  x = 2",
                "}", "z = 3"}),
         lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      X = 1",
                "      GOTO 23001", "23003 CONTINUE", "      X = 2", "      GOTO 23001",
                "23000 CONTINUE", "      IF(I23000.EQ.0)GOTO 23002",
                "      IF(I23000.EQ.2)GOTO 23003", "23001 CONTINUE", "      Z = 3"}),
         0},
        {"the same label written in place with blanks", lines({"switch (k) {", "case  0 :", "}"}),
         lines({"      I23000=(K)", "      GOTO 23000", "23002 CONTINUE", "      GOTO 23001",
                "23000 CONTINUE", "      IF(I23000.EQ.0)GOTO 23002", "23001 CONTINUE"}),
         0},
        {"two words for a label: recovered at the colon",
         lines({"switch (k) {", "case a b:", "  x = 1", "case 2:", "  x = 2", "}"}),
         lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: INVALID CASE LABEL.",
                "23002 CONTINUE", "      X = 1", "      GOTO 23001", "23003 CONTINUE",
                "      X = 2", "      GOTO 23001", "23000 CONTINUE",
                "      IF(I23000.EQ.2)GOTO 23003", "23001 CONTINUE"}),
         1},
        {"no colon: recovered where the statement ends",
         lines({"switch (k) {", "case 1 2", "  x = 1", "}"}),
         lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: ILLEGAL CASE SYNTAX.",
                "23002 CONTINUE", "      X = 1", "      GOTO 23001", "23000 CONTINUE",
                "      IF(I23000.EQ.1)GOTO 23002", "23001 CONTINUE"}),
         1},
        {"a colon alone for a label", lines({"switch (k) {", "case :", "  x = 1", "}"}),
         lines({"      I23000=(K)", "      GOTO 23000", "error at line 2: INVALID CASE LABEL.",
                "23002 CONTINUE", "      X = 1", "      GOTO 23001", "23000 CONTINUE",
                "23001 CONTINUE"}),
         1},
        // Each stray else is a mistake of its own; none opens a construct, so the run neither
        // overflows the construct stack nor writes a label twice.
        {"99 stray elses", elses, else_errors, 1},
    };
    for (const CascadeCase& c : cases) {
        Translation r = translate(c.source);
        EXPECT_EQ(r.output, c.output) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
    }
}

// A quoted include name too long for its room: one report, at the line where the name ends, and
// nothing of the name is left to be read as a statement.
TEST(Cascades, AnIncludeNameTooLongGivesOneReport) {
    std::string source = "x = 1\ninclude \"";
    const int pieces = NAME_CAPACITY / 100 + 2;
    for (int i = 0; i < pieces; ++i) source += std::string(100, 'a') + "_\n";
    source += "b\"\ny = 2\n";
    Translation r = translate(source);
    EXPECT_EQ(r.output,
              lines({"      X = 1",
                     "error at line " + std::to_string(pieces + 2) + ": CAN'T OPEN INCLUDE.",
                     "      Y = 2"}));
    EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace pp::test
