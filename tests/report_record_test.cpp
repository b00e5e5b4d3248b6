// The record each report hands the sinks: its severity, the kind of message (a stable id made from
// the message's text), the place with its column, the text, the source line and the include lines
// that lead to the file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/rule_id.h"
#include "tests/support/recording_sink.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::RecordedReport;

// Letters become lower case, blanks become hyphens and digits stay. An apostrophe vanishes without
// a hyphen, so CAN'T gives cant, and punctuation at either end leaves nothing behind: " : TOO"
// starts the id at "too".
TEST(ReportRecord, RuleIdsComeFromTheMessageText) {
    const std::pair<std::string, std::string> cases[] = {
        {"MISSING RIGHT PAREN.", "missing-right-paren"},
        {"CAN'T OPEN INCLUDE.", "cant-open-include"},
        {" : TOO MANY DEFINITIONS.", "too-many-definitions"},
        {"MISSING COLON IN CASE OR DEFAULT LABEL.", "missing-colon-in-case-or-default-label"},
        {"ARITH ERROR", "arith-error"},
        {"NON-ALPHANUMERIC NAME.", "non-alphanumeric-name"},
        {"characters after column 80", "characters-after-column-80"},
        {"", ""},
    };
    for (const auto& [text, id] : cases) {
        // Not initialised: only the characters counted by the returned length are read.
        char out[RULE_ID_CAPACITY];
        EXPECT_EQ(std::string(out, make_rule_id(text, out)), id) << text;
    }
    // Cut to the room given.
    char small[7];
    // "missing" fills all 7 places, which leaves no room for a terminator, so the returned length
    // alone marks the end.
    EXPECT_EQ(std::string(small, make_rule_id("MISSING QUOTE.", small)), "missing");
}

struct RecordCase {
    const char* what;
    std::string source;
    std::map<std::string, std::string> others;
    // The complete list in the order reported, not a selection.
    std::vector<RecordedReport> reports;
};

TEST(ReportRecord, EachReportCarriesItsKindPlaceAndText) {
    // Exactly 80 columns, so the added y is the one dropped. The expected source line is still "x
    // = 1", without the trailing blanks.
    const std::string col80 = "x = 1" + std::string(75, ' ');
    // The dropped-column warning has the fixed id characters-after-last-column, so the kind stays
    // the same when the line length in its text changes. "Warning" appears only as the severity,
    // not in the text.
    const RecordCase cases[] = {
        {"an error in an included file",
         "x = 1\ninclude defs.inc\n",
         {{"defs.inc", "y = 2\n'abc\n"}},
         {{"error",
           "missing-quote",
           {"defs.inc", 2, 1},
           "MISSING QUOTE.",
           "'abc",
           {{"main.r", 2, 0}},
           {}}}},
        {"a warning without its prefix",
         "23000 x = 1\n",
         {},
         {{"warning",
           "possible-label-conflict",
           {"main.r", 1, 1},
           "POSSIBLE LABEL CONFLICT.",
           "23000 x = 1",
           {},
           {}}}},
        {"a fatal error",
         "define(1,y)\n",
         {},
         {{"fatal error",
           "non-alphanumeric-name",
           {"main.r", 1, 1},
           "NON-ALPHANUMERIC NAME.",
           "define(1,y)",
           {},
           {}}}},
        {"a plain message names no place",
         "x = 1\narith(2,%,3)\n",
         {},
         {{"error", "arith-error", {"", 0, 0}, "ARITH ERROR", "", {}, {}}}},
        {"a warning whose text has the line length in it",
         col80 + "y\n",
         {},
         {{"warning",
           "characters-after-last-column",
           {"main.r", 1, 81},
           "characters after column 80 are ignored",
           "x = 1",
           {},
           {}}}},
    };
    for (const RecordCase& c : cases) {
        MemoryFileSlots files;
        files.files = c.others;
        files.files["main.r"] = c.source;
        Settings settings;
        settings.input = "main.r";
        settings.output = "out.f";
        settings.line_columns = 80;
        // A new translator for each row, so macros and other state from one source cannot reach
        // the next.
        auto t = std::make_unique<Translator>(files, "");
        test::RecordingSink sink;
        t->set_report_sink(&sink);
        std::ostringstream err;
        t->run(settings, err);
        // With a sink set, the reports go to it and nothing is written to err.
        EXPECT_EQ(err.str(), "") << c.what;
        EXPECT_EQ(sink.reports, c.reports) << c.what;
    }
}

// A plain message's name belongs to its text; the kind is that of the message after it.
TEST(ReportRecord, PlainMessageNameIsPartOfTheText) {
    test::Rig rig("");
    test::RecordingSink sink;
    rig.t->diag().set_sink(&sink);
    // The name is joined directly to the message, whose leading " : " separates the two, but the
    // id is made from the message alone.
    rig.t->diag().report_message(test::codes("abc").data(), " : TOO MANY DEFINITIONS.");
    // ASSERT rather than EXPECT: the lines below index the first report and would read past the
    // end of an empty list.
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0].text, "abc : TOO MANY DEFINITIONS.");
    EXPECT_EQ(sink.reports[0].rule, "too-many-definitions");
    // The outer parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ(sink.reports[0].place, (test::RecordedPlace{"", 0, 0}));
}

}  // namespace
}  // namespace pp
