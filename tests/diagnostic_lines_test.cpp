// The line a report names: the line of the last character read from a file, a line end belonging
// to the line it ends; codes put back and read again never move it; however the bytes arrive.
// Every expected line below is counted by hand from the source, and so is each column (the first
// column of the statement's first token, where that token stands on the report's line; inside a
// macro's expansion, the call's). The source lines and carets are off here (see
// report_place_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

using test::report_run;
using test::Reported;

// "FILE:LINE" of each report in the output's error lines, the main file named main.r.
std::vector<std::string> output_places(const std::string& output) {
    std::vector<std::string> places;
    std::istringstream in(output);
    const std::string head = "error at line ";
    for (std::string l; std::getline(in, l);) {
        std::size_t at = l.find(head);
        if (at == std::string::npos) continue;
        std::size_t p = at + head.size();
        std::size_t colon = l.find(':', p);
        std::string where = l.substr(p, colon - p);
        std::size_t in_pos = where.find(" in ");
        if (in_pos == std::string::npos)
            places.push_back("main.r:" + where);
        else
            places.push_back(where.substr(in_pos + 4) + ":" + where.substr(0, in_pos));
    }
    return places;
}

// "FILE:LINE" of each report on standard error that the output holds too (the warning about a
// long line goes to standard error alone), without the include lines and notes around it.
std::vector<std::string> console_places(const std::string& err) {
    std::vector<std::string> places;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);) {
        if (l.find(": warning: characters after column ") != std::string::npos) continue;
        if (l.find(": note: ") != std::string::npos) continue;
        if (l.rfind("In file included from ", 0) == 0 || l.rfind("                 from ", 0) == 0)
            continue;
        std::size_t colon = l.find(':');
        if (colon == std::string::npos) continue;
        std::size_t second = l.find(':', colon + 1);
        places.push_back(l.substr(0, second));
    }
    return places;
}

struct LineCase {
    const char* what;
    std::string source;
    std::map<std::string, std::string> others;
    std::string err;  // standard error, whole
};

void check(const LineCase& c) {
    Reported r = report_run(c.source, c.others);
    EXPECT_EQ(r.err, c.err) << c.what;
    // The output's error lines name the same places, in the same order.
    EXPECT_EQ(output_places(r.output), console_places(c.err)) << c.what << "\n" << r.output;
}

// L1: the line of the last character read from the file; a line end belongs to its line.
TEST(ReportLines, NameTheLineOfTheLastCharacterRead) {
    const LineCase cases[] = {
        {"a missing ) found at the statement's line end",
         "x = 1\nx = f(a\ny = 1\n",
         {},
         lines({"main.r:2:1: error: UNBALANCED PARENTHESES."})},
        {"a condition left open reads on to the end of the file",
         "x = 1\nif (a == 1\nx = 2\n",
         {},
         lines({"main.r:3: error: MISSING PARENTHESIS IN CONDITION.",
                "main.r:3: error: UNEXPECTED EOF.",
                "main.r:2:1: note: 'if' opened here is not closed"})},
        {"the end of the file: its last line",
         "x = 1\nwhile (a > 0) {\n  y = 2\n",
         {},
         lines({"main.r:3: error: UNEXPECTED EOF.",
                "main.r:2:15: note: '{' opened here is not closed",
                "main.r:2:1: note: 'while' opened here is not closed"})},
        {"the end of a file without a final line end",
         "{\nx = 1",
         {},
         lines({"main.r:2: error: UNEXPECTED EOF.",
                "main.r:1:1: note: '{' opened here is not closed"})},
        {"the end of a file whose last lines are empty",
         "{\nx = 1\n\n\n",
         {},
         lines({"main.r:4: error: UNEXPECTED EOF.",
                "main.r:1:1: note: '{' opened here is not closed"})},
        {"an until left open",
         "x = 1\nrepeat {\n x = 1\n} until (a\n",
         {},
         lines({"main.r:4:3: error: MISSING PARENTHESIS IN CONDITION."})},
        {"a switch without its brace",
         "x = 1\nswitch (k)\nx = 2\n",
         {},
         lines({"main.r:3: error: MISSING LEFT BRACE IN SWITCH STATEMENT.",
                "main.r:3: error: UNEXPECTED EOF.",
                "main.r:2:1: note: 'switch' opened here is not closed"})},
        {"an if's statement left open at the end",
         "x = 1\nif (a)\n",
         {},
         lines({"main.r:2: error: UNEXPECTED EOF.",
                "main.r:2:1: note: 'if' opened here is not closed"})},
        {"a definition's line end",
         "define(x\n,1)\n",
         {},
         lines({"main.r:1:1: fatal error: MISSING COMMA IN DEFINE."})},
        {"a line too long for a record",
         "x = 1\ny = 2" + std::string(DEFAULT_LINE_COLUMNS, ' ') + "z\n",
         {},
         lines({"main.r:2:133: warning: characters after column 132 are ignored"})},
        {"an error in an included file, then after it",
         "include inc\n}\n",
         {{"inc", "a = 1\n}\n"}},
         lines({"In file included from main.r:1:", "inc:2:1: error: ILLEGAL RIGHT BRACE.",
                "main.r:2:1: error: ILLEGAL RIGHT BRACE."})},
        {"the rest of an include line belongs to it",
         "x = 1\ninclude inc }\n",
         {{"inc", "a = 1\n"}},
         lines({"main.r:2:13: error: ILLEGAL RIGHT BRACE."})},
        {"a brace left open in an included file",
         "x = 1\ninclude inc\ny = 2\n",
         {{"inc", "{\na = 1\n"}},
         lines(
             {"main.r:3: error: UNEXPECTED EOF.", "inc:1:1: note: '{' opened here is not closed"})},
    };
    for (const LineCase& c : cases) check(c);
}

// L2: codes put back and read again (a lookahead, a macro's body, a call's arguments, a
// built-in's result) never move the count.
TEST(ReportLines, CodesReadAgainNeverMoveTheCount) {
    const LineCase cases[] = {
        {"a lookahead for else over empty lines",
         "if (a)\n  x = 1\n\n\n}\n",
         {},
         lines({"main.r:5:1: error: ILLEGAL RIGHT BRACE."})},
        {"the first line of a two-line body: the line of the call",
         "define(m,[}\nb = 2])\nx = 1\nm\n",
         {},
         lines({"main.r:4:1: error: ILLEGAL RIGHT BRACE.",
                "main.r:4:1: note: in expansion of macro 'm'"})},
        {"the last line of a two-line body",
         "define(m,[a = 1\n}])\nx = 1\nm\n",
         {},
         lines({"main.r:4:1: error: ILLEGAL RIGHT BRACE.",
                "main.r:4:1: note: in expansion of macro 'm'"})},
        {"arguments of many lines pushed back: the line the call was read to",
         // Each v takes the argument ten times: the fourth one pushes back 350000 codes.
         "define(v,$1$1$1$1$1$1$1$1$1$1)\ndefine(w,v(v(v(v($1)))))\nx = 1\n"
         "w([a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np])\n",
         {},
         lines({"main.r:19: fatal error: TOO MANY CHARACTERS PUSHED BACK.",
                "main.r:4:1: note: in expansion of macro 'w'"})},
        {"a built-in's result of several lines",
         "x = 1\nifelse(a,a,[\n\n}],b)\ny = 2\n}\n",
         {},
         lines({"main.r:4: error: ILLEGAL RIGHT BRACE.",
                "main.r:2:1: note: in expansion of macro 'ifelse'",
                "main.r:6:1: error: ILLEGAL RIGHT BRACE."})},
        {"a body's line ends, then the file's",
         "define(two,[a = 1\nb = 2])\ntwo\nx = f(a\n",
         {},
         lines({"main.r:4:1: error: UNBALANCED PARENTHESES."})},
    };
    for (const LineCase& c : cases) check(c);
}

// L3: the same lines whatever ends the lines, and however the bytes are read (the disk layer
// reads in buffers of 64 KiB: a CR LF pair may be split between two of them).
TEST(ReportLines, TheSameHoweverTheBytesArrive) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string source;
        for (const char* l : {"x = 1", "x = f(a", "y = 1", "}"}) source += std::string(l) + end;
        check({end,
               source,
               {},
               lines({"main.r:2:1: error: UNBALANCED PARENTHESES.",
                      "main.r:4:1: error: ILLEGAL RIGHT BRACE."})});
    }
    // 1024 comment lines, the CR of the last one the last byte of the first buffer.
    const std::size_t buffer = 1 << 16;
    std::string source = "#c" + std::string(61, 'c') + "\r\n";
    for (int i = 1; i < 1024; ++i) source += "#" + std::string(61, 'c') + "\r\n";
    ASSERT_EQ(source[buffer - 1], '\r');
    source += "x = f(a\r\n}\r\n";
    test::TempDir dir;
    Settings settings;
    settings.input = dir.write("main.r", source);
    settings.output = dir.path + "/out.f";
    for (const char* how : {"file", "pipe"}) {
        const std::string to = " -fno-diagnostics-show-caret -o /dev/null 2>'" + dir.path + "/err'";
        const std::string command =
            std::string(how) == "file"
                ? "'" PREPROCESSOR_BINARY "' '" + settings.input + "'" + to
                : "cat '" + settings.input + "' | '" PREPROCESSOR_BINARY "' -" + to;
        EXPECT_EQ(std::system(command.c_str()) != 0, true) << command;
        const std::string err = dir.read("err");
        const std::string name = std::string(how) == "file" ? settings.input : "<stdin>";
        EXPECT_EQ(err, lines({name + ":1025:1: error: UNBALANCED PARENTHESES.",
                              name + ":1026:1: error: ILLEGAL RIGHT BRACE."}))
            << how;
    }
}

}  // namespace
}  // namespace pp

namespace pp {
namespace {

// An included file is named on standard error and in the line markers by the path that opened
// it: as written, or joined with the including file's folder or an -I folder. The output's own
// error lines keep the name as written.
TEST(ReportFiles, NameThePathThatWasOpened) {
    MemoryFileSlots files;
    files.files["main.r"] = "include 'sub/outer.inc'\ninclude x.inc\n";
    files.files["sub/outer.inc"] = "include inner.inc\n";
    files.files["sub/inner.inc"] = "}\n";
    files.files["inc/x.inc"] = "a = 1\n}\n";
    Settings settings;
    settings.input = "main.r";
    settings.output = "out.f";
    settings.include_folders = {"inc"};
    settings.line_markers = true;
    settings.show_caret = false;
    std::ostringstream err;
    EXPECT_EQ(run(settings, files, err), 1);
    EXPECT_EQ(
        err.str(),
        lines({"In file included from sub/outer.inc:1,",
               "                 from main.r:1:", "sub/inner.inc:1:1: error: ILLEGAL RIGHT BRACE.",
               "In file included from main.r:2:", "inc/x.inc:2:1: error: ILLEGAL RIGHT BRACE."}));
    // Each message line is placed by a marker at its own line where the compiler's count would
    // not give it (the second error of x.inc follows its line 1, so it is counted as line 2).
    EXPECT_EQ(files.files["out.f"],
              lines({"# 1 \"sub/inner.inc\"", "error at line 1 in inner.inc: ILLEGAL RIGHT BRACE.",
                     "# 1 \"inc/x.inc\"", "      A = 1",
                     "error at line 2 in x.inc: ILLEGAL RIGHT BRACE."}));
}

}  // namespace
}  // namespace pp
