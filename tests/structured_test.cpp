// The structured form (--structured): each construct as the modern language writes it, with no
// label and no jump; the same diagnostics as the classic form; random programs and the examples
// compiled both ways print the same.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/capacities.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

test::Translation translate_structured(const std::string& source, bool upper = false,
                                       bool structured = true) {
    MemoryFileSlots files;
    files.files["in.r"] = source;
    Settings settings = test::run_settings();
    settings.structured = structured;
    settings.upper_case_keywords = upper;
    return test::translate_with(settings, files);
}

struct Case {
    const char* name;
    const char* source;
    const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Each expected output written from the rules: statements from column 7, two columns a level.
const Case CASES[] = {
    {"ElseIfChain",
     "if (k == 1) a = 1\n"
     "else if (k == 2) a = 2\n"
     "else a = 3\n",
     "      if (k .eq. 1) then\n"
     "        a = 1\n"
     "      else if (k .eq. 2) then\n"
     "        a = 2\n"
     "      else\n"
     "        a = 3\n"
     "      end if\n"},
    {"ElseOfTheInnerIf",
     "if (a)\n"
     "   if (b) x = 1\n"
     "else\n"
     "   x = 2\n",
     "      if (a) then\n"
     "        if (b) then\n"
     "          x = 1\n"
     "        else\n"
     "          x = 2\n"
     "        end if\n"
     "      end if\n"},
    {"IfInsideElseBlockIsNoChain",
     "if (a) x = 1\n"
     "else {\n"
     "   if (b) x = 2\n"
     "   x = 3\n"
     "}\n",
     "      if (a) then\n"
     "        x = 1\n"
     "      else\n"
     "        if (b) then\n"
     "          x = 2\n"
     "        end if\n"
     "        x = 3\n"
     "      end if\n"},
    {"WhileWithBreakAndNext",
     "while (i < n) {\n"
     "   i = i + 1\n"
     "   if (i == 3) next\n"
     "   if (i > 5) break\n"
     "}\n",
     "      do while (i .lt. n)\n"
     "        i = i + 1\n"
     "        if (i .eq. 3) then\n"
     "          cycle\n"
     "        end if\n"
     "        if (i .gt. 5) then\n"
     "          exit\n"
     "        end if\n"
     "      end do\n"},
    {"NextInForRunsTheIncrement",
     "for (i = 1; i <= n; i = i + 1) {\n"
     "   if (mod(i, 2) == 0) next\n"
     "   s = s + i\n"
     "}\n",
     "      i = 1\n"
     "      do while (i .le. n)\n"
     "        if (mod(i, 2) .eq. 0) then\n"
     "          i = i + 1\n"
     "          cycle\n"
     "        end if\n"
     "        s = s + i\n"
     "        i = i + 1\n"
     "      end do\n"},
    {"ForWithoutClauses",
     "for (;;) {\n"
     "   x = x + 1\n"
     "   if (x > 3) break\n"
     "}\n",
     "      do\n"
     "        x = x + 1\n"
     "        if (x .gt. 3) then\n"
     "          exit\n"
     "        end if\n"
     "      end do\n"},
    {"NextInRepeatUntilLeavesABlockForTheTest",
     "repeat {\n"
     "   i = i + 1\n"
     "   if (i == 2) next\n"
     "   s = s + i\n"
     "} until (i >= 4)\n",
     "      do; body_1: block\n"
     "        i = i + 1\n"
     "        if (i .eq. 2) then\n"
     "          exit body_1\n"
     "        end if\n"
     "        s = s + i\n"
     "        end block body_1\n"
     "        if (i .ge. 4) exit\n"
     "      end do\n"},
    {"NextInRepeatWithoutUntilIsCycle",
     "repeat {\n"
     "   i = i + 1\n"
     "   if (i > 9) break\n"
     "   if (i == 2) next\n"
     "}\n",
     "      do\n"
     "        i = i + 1\n"
     "        if (i .gt. 9) then\n"
     "          exit\n"
     "        end if\n"
     "        if (i .eq. 2) then\n"
     "          cycle\n"
     "        end if\n"
     "      end do\n"},
    {"BreakAndNextTwoNameTheOuterLoop",
     "do i = 1, 3\n"
     "   while (j < 5) {\n"
     "      j = j + 1\n"
     "      if (j == 2) next 2\n"
     "      if (j == 4) break 2\n"
     "   }\n",
     "      loop_1: do i = 1, 3\n"
     "        do while (j .lt. 5)\n"
     "          j = j + 1\n"
     "          if (j .eq. 2) then\n"
     "            cycle loop_1\n"
     "          end if\n"
     "          if (j .eq. 4) then\n"
     "            exit loop_1\n"
     "          end if\n"
     "        end do\n"
     "      end do loop_1\n"},
    {"NextTwoRunsTheOuterIncrement",
     "for (i = 1; i < 3; i = i + 1)\n"
     "   for (j = 1; j < 3; j = j + 1)\n"
     "      if (j == i) next 2\n",
     "      i = 1\n"
     "      loop_1: do while (i .lt. 3)\n"
     "        j = 1\n"
     "        do while (j .lt. 3)\n"
     "          if (j .eq. i) then\n"
     "            i = i + 1\n"
     "            cycle loop_1\n"
     "          end if\n"
     "          j = j + 1\n"
     "        end do\n"
     "        i = i + 1\n"
     "      end do loop_1\n"},
    {"NextTwoToARepeatUntilFromAnInnerLoop",
     "repeat {\n"
     "   while (j < 5) {\n"
     "      j = j + 1\n"
     "      if (j == 2) next 2\n"
     "   }\n"
     "} until (j > 4)\n",
     // The name the next statement gave the loop first (loop_1) goes with its CYCLE.
     "      do; body_2: block\n"
     "        do while (j .lt. 5)\n"
     "          j = j + 1\n"
     "          if (j .eq. 2) then\n"
     "            exit body_2\n"
     "          end if\n"
     "        end do\n"
     "        end block body_2\n"
     "        if (j .gt. 4) exit\n"
     "      end do\n"},
    {"SwitchWithListRangeDefaultAndBreak",
     "while (k < 9) {\n"
     "   k = k + 1\n"
     "   switch (k) {\n"
     "      case 1, 3-5:\n"
     "         a = 1\n"
     "      case -2:\n"
     "         break\n"
     "      default:\n"
     "         a = 2\n"
     "   }\n"
     "}\n",
     "      do while (k .lt. 9)\n"
     "        k = k + 1\n"
     "        select case (k)\n"
     "          case (1, 3:5)\n"
     "            a = 1\n"
     "          case (-2)\n"
     "            exit\n"
     "          case default\n"
     "            a = 2\n"
     "        end select\n"
     "      end do\n"},
    {"ReturnWithAValueAndTheCaseKept",
     "      Integer Function Half(N)\n"
     "      If (N > 0) Return (N / 2)\n"
     "      Return (0)\n"
     "      End\n",
     "      Integer Function Half(N)\n"
     "      if (N .gt. 0) then\n"
     "        Half = (N / 2)\n"
     "        return\n"
     "      end if\n"
     "      Half = (0)\n"
     "      return\n"
     "      End\n"},
    {"QuotedTextAsCharacterConstants", "print *, \"It's\", 'x'\n", "      print *, 'It''s', 'x'\n"},
    {"DoWithTheUsersLabel",
     "do 10 i = 1, 3 {\n"
     "   x = i\n"
     "10 continue\n"
     "}\n",
     "      do 10 i = 1, 3\n"
     "        x = i\n"
     "10      continue\n"},
};

// Comments: "#" comments kept as "!" comments at the same place. On a line of their own they
// stand before the next statement's first line, indented like it; after a statement they go on
// its line when they fit (up to column 72), else on a line of their own before it.
const Case COMMENT_CASES[] = {
    {"OwnLineBeforeTheStatement", "# first\nx = 1\n", "      ! first\n      x = 1\n"},
    {"AfterTheStatementOnItsLine", "x = 1   # set x\n", "      x = 1 ! set x\n"},
    {"EmptyComment", "#\nx = 1 #\n", "      !\n      x = 1 !\n"},
    {"AtTheEndOfTheSource", "x = 1\n  # the end\n", "      x = 1\n      ! the end\n"},
    {"AHashInQuotedTextIsNoComment", "call f('#', \"a#b\") # real\n",
     "      call f('#', 'a#b') ! real\n"},
    {"IndentedLikeTheStatementAfterIt", "if (a) {\n# inside\n  x = 1\n}\n",
     "      if (a) then\n"
     "        ! inside\n"
     "        x = 1\n"
     "      end if\n"},
    {"AfterAnOpeningBraceBeforeTheBlock", "while (a) {   # the loop\n  x = 1\n}\n",
     "      do while (a)\n"
     "        ! the loop\n"
     "        x = 1\n"
     "      end do\n"},
    {"AfterAClosingBraceOnTheEnd", "while (a) {\n  x = 1\n}   # done\ny = 2\n",
     "      do while (a)\n"
     "        x = 1\n"
     "      end do ! done\n"
     "      y = 2\n"},
    {"BeforeAClosingBraceBeforeTheEnd", "if (a) {\n  x = 1\n  # last\n}\ny = 2\n",
     "      if (a) then\n"
     "        x = 1\n"
     "      ! last\n"
     "      end if\n"
     "      y = 2\n"},
    {"AfterTheEndOfAnIfWithoutBraces", "if (a)\n  x = 1\n# then y\ny = 2\n",
     "      if (a) then\n"
     "        x = 1\n"
     "      end if\n"
     "      ! then y\n"
     "      y = 2\n"},
    {"BeforeAndAfterElse", "if (a) x = 1\n# other\nelse   # otherwise\n  x = 2\n",
     "      if (a) then\n"
     "        x = 1\n"
     "      ! other\n"
     "      else ! otherwise\n"
     "        x = 2\n"
     "      end if\n"},
    {"BeforeElseIf", "if (a) x = 1\n# or\nelse if (b) x = 2\n",
     "      if (a) then\n"
     "        x = 1\n"
     "      ! or\n"
     "      else if (b) then\n"
     "        x = 2\n"
     "      end if\n"},
    {"AfterBreakOnTheExit", "while (a) {\n  break   # out\n}\n",
     "      do while (a)\n"
     "        exit ! out\n"
     "      end do\n"},
    {"ForLoopOnTheCycleAndTheEndNotTheIncrement",
     "for (i = 1; i < 3; i = i + 1) {\n  if (a) next   # skip\n}   # for\n",
     "      i = 1\n"
     "      do while (i .lt. 3)\n"
     "        if (a) then\n"
     "          i = i + 1\n"
     "          cycle ! skip\n"
     "        end if\n"
     "        i = i + 1\n"
     "      end do ! for\n"},
    {"NextInRepeatUntilKeepsItsComment", "repeat {\n  if (a) next  # again\n  x = 1\n} until (b)\n",
     "      do; body_1: block\n"
     "        if (a) then\n"
     "          exit body_1 ! again\n"
     "        end if\n"
     "        x = 1\n"
     "        end block body_1\n"
     "        if (b) exit\n"
     "      end do\n"},
    {"ANamedLoopKeepsTheCommentOnItsFirstLine", "do i = 1, 3  # outer\n  while (a) break 2\n",
     "      loop_1: do i = 1, 3 ! outer\n"
     "        do while (a)\n"
     "          exit loop_1\n"
     "        end do\n"
     "      end do loop_1\n"},
    // A comment read after its line is written (after "{", "case ...:", a condition whose
    // statement is on the next line) goes on a line of its own before what follows.
    {"SwitchAndCases",
     "switch (k) {   # by k\n  # one or two\n  case 1, 2:   # small\n    x = 1\n  default:\n"
     "    x = 2\n}\n",
     "      select case (k)\n"
     "        ! by k\n"
     "        ! one or two\n"
     "        case (1, 2)\n"
     "          ! small\n"
     "          x = 1\n"
     "        case default\n"
     "          x = 2\n"
     "      end select\n"},
    // Inside a statement over several lines: one comment after it goes on its end, more than
    // one on lines of their own before it, as does one on a line of its own.
    {"OneInsideAContinuedStatement", "call f(a,   # first\n       b)\n",
     "      call f(a, b) ! first\n"},
    {"TwoInsideAContinuedStatement", "call f(a,   # first\n  b,   # second\n  c)\n",
     "      ! first\n      ! second\n      call f(a, b, c)\n"},
    {"OwnLineInsideAContinuedStatement", "x = a +\n# mid\n  b\n", "      ! mid\n      x = a + b\n"},
    // After a statement written over several lines already: after its last line.
    {"AfterALongStatement",
     "if (a) call compute(alpha, beta, gamma, delta, epsilon, zeta, eta, theta) # long\n",
     "      if (a) then\n"
     "        call compute(alpha, beta, gamma, delta, epsilon, zeta, eta, thet\n"
     "     *a)\n"
     "        ! long\n"
     "      end if\n"},
    // Column 72 is the last a comment after a statement may take: the digits give the column.
    {"AfterTheStatementUpToColumn72",
     "x = 1 # 5678901234567890123456789012345678901234567890123456789012\n",
     "      x = 1 ! 5678901234567890123456789012345678901234567890123456789012\n"},
    {"OnItsOwnLineFromColumn73",
     "x = 1 # 56789012345678901234567890123456789012345678901234567890123\n",
     "      ! 56789012345678901234567890123456789012345678901234567890123\n      x = 1\n"},
    // Longer than a line: cut at the last blank that fits, going on with "! ".
    {"LongerThanALine",
     "if (a) {\n  # zero one two three four five six seven eight nine ten eleven twelve thirteen\n"
     "  x = 1\n}\n",
     "      if (a) then\n"
     "        ! zero one two three four five six seven eight nine ten eleven\n"
     "        ! twelve thirteen\n"
     "        x = 1\n"
     "      end if\n"},
    // What the comment takes in: a macro's text before it, a definition line's, an included
    // file's; a literal line has none.
    {"ADefinitionLine", "define t 5   # five\nx = t\n", "      ! five\n      x = 5\n"},
    {"AHashInADefinitionTakesTheRestOfTheLine", "define(t, 1 # one)\nx = t + 2\n",
     "      x =  1 ! one + 2\n"},
    {"LiteralLinesUntouched", "%      x = 1 # as written\n# c\n%      y = 2\n",
     "      x = 1 # as written\n      ! c\n      y = 2\n"},
};

class StructuredCase : public ::testing::TestWithParam<Case> {};

TEST_P(StructuredCase, WritesTheConstruct) {
    const Case& c = GetParam();
    test::Translation r = translate_structured(c.source);
    EXPECT_EQ(r.output, c.expected);
    EXPECT_EQ(r.status, 0) << r.console;
}

INSTANTIATE_TEST_SUITE_P(Constructs, StructuredCase, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class StructuredComment : public ::testing::TestWithParam<Case> {};

TEST_P(StructuredComment, KeptAsAFortranComment) {
    const Case& c = GetParam();
    test::Translation r = translate_structured(c.source);
    EXPECT_EQ(r.output, c.expected);
    EXPECT_EQ(r.status, 0) << r.console;
}

INSTANTIATE_TEST_SUITE_P(Comments, StructuredComment, ::testing::ValuesIn(COMMENT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A comment with no blank to cut at is cut where it fills the line.
TEST(StructuredComments, NoBlankToCutAt) {
    test::Translation r = translate_structured("#" + std::string(70, 'w') + "\n");
    EXPECT_EQ(r.output, "      !" + std::string(65, 'w') + "\n      ! wwwww\n");
}

// A character of several bytes is not cut: the line ends before it.
TEST(StructuredComments, NotCutInsideACharacter) {
    test::Translation r = translate_structured("#" + std::string(64, 'w') + "\xC3\xA9" + "w\n");
    EXPECT_EQ(r.output, "      !" + std::string(64, 'w') + "\n      ! \xC3\xA9w\n");
}

TEST(StructuredComments, FromAnIncludedFile) {
    MemoryFileSlots files;
    files.files["in.r"] = "include inc.r   # the include\nx = 1\n";
    files.files["inc.r"] = "# included\ny = 2   # in inc\n";
    Settings settings = test::run_settings();
    settings.structured = true;
    test::Translation r = test::translate_with(settings, files);
    // The include's comment is read before the file is: it stands before the file's lines.
    EXPECT_EQ(r.output,
              "      ! the include\n      ! included\n      y = 2 ! in inc\n      x = 1\n");
}

// Comment lines are counted like any other: a marker goes where the count drifts, and only there,
// never between the lines of a statement.
TEST(StructuredComments, LineMarkersCountTheCommentLines) {
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"# c1\nx = 1\n# c2\n# c3\ny = 2\n",
         "      ! c1\n# 2 \"in.r\"\n      x = 1\n      ! c2\n      ! c3\n      y = 2\n"},
        {"x = 1\n\n# c\ny = 2\n",
         "# 1 \"in.r\"\n      x = 1\n      ! c\n# 4 \"in.r\"\n      y = 2\n"},
        {"call compute(alpha, beta, gamma, delta, epsilon, zeta, eta, theta, iota) # long\n"
         "y = 2\n",
         "# 1 \"in.r\"\n      call compute(alpha, beta, gamma, delta, epsilon, zeta, eta, theta,\n"
         "     * iota)\n      ! long\n# 2 \"in.r\"\n      y = 2\n"},
    };
    for (const auto& c : cases) {
        MemoryFileSlots files;
        files.files["in.r"] = c.source;
        Settings settings = test::run_settings();
        settings.structured = true;
        settings.line_markers = true;
        EXPECT_EQ(test::translate_with(settings, files).output, c.expected) << c.source;
    }
}

// The lines written without the comments' prefix: the blanks before "!", "!", and "! " of a line
// that goes on with a comment's text.
std::vector<std::string> comment_lines(const std::string& output, std::vector<int>* indents) {
    std::vector<std::string> texts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t bang = line.find_first_not_of(' ');
        if (bang == std::string::npos || line[bang] != '!') continue;
        if (indents != nullptr) indents->push_back(static_cast<int>(bang));
        texts.push_back(line.substr(bang + 1));
    }
    return texts;
}

// More comments waiting than their room holds: those waiting are written at once, where the
// output stands (here inside the if, before the rest go before its end), none lost or moved
// past another.
TEST(StructuredComments, MoreWaitingThanTheirRoomHolds) {
    const int count = PENDING_COMMENT_CAPACITY + 10;
    std::string source = "if (a) {\n  x = 1\n";
    for (int i = 1; i <= count; ++i) source += "# c" + std::to_string(i) + "\n";
    source += "}\n";
    test::Translation r = translate_structured(source);
    ASSERT_EQ(r.status, 0) << r.console;
    std::vector<int> indents;
    std::vector<std::string> texts = comment_lines(r.output, &indents);
    ASSERT_EQ(static_cast<int>(texts.size()), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(texts[static_cast<std::size_t>(i)], " c" + std::to_string(i + 1));
        // The first ones at the depth of the if's block, where they were written at once.
        EXPECT_EQ(indents[static_cast<std::size_t>(i)], i < PENDING_COMMENT_CAPACITY ? 8 : 6) << i;
    }
    EXPECT_EQ(r.output.substr(0, 32), "      if (a) then\n        x = 1\n");
    EXPECT_EQ(r.output.substr(r.output.size() - 13), "      end if\n");
}

// More comment text waiting than its room holds: written at once as well, the comment being
// read going on as one more; every word is there, in its order.
TEST(StructuredComments, MoreTextWaitingThanItsRoomHolds) {
    const int lines = COMMENT_TEXT_CAPACITY / 9000 + 2;
    std::string source;
    std::string words;
    int word = 0;
    for (int i = 0; i < lines; ++i) {
        std::string text;
        while (text.size() < 9000) text += " w" + std::to_string(++word);
        source += "#" + text + "\n";
        words += text;
    }
    source += "x = 1\n";
    MemoryFileSlots files;
    files.files["in.r"] = source;
    Settings settings = test::run_settings();
    settings.structured = true;
    settings.line_columns = MAX_LINE_COLUMNS;
    test::Translation r = test::translate_with(settings, files);
    ASSERT_EQ(r.status, 0) << r.console;
    std::string joined;
    for (const std::string& t : comment_lines(r.output, nullptr)) joined += t;
    auto squeeze = [](std::string t) {
        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
        return t;
    };
    EXPECT_EQ(squeeze(joined), squeeze(words));
    EXPECT_EQ(r.output.substr(r.output.size() - 12), "      x = 1\n");
    std::istringstream out(r.output);
    std::string line;
    while (std::getline(out, line)) EXPECT_LE(line.size(), 72U) << line;
}

// Without --structured comments are dropped, as always.
TEST(StructuredComments, TheClassicFormDropsThem) {
    test::Translation r = translate_structured("# c\nx = 1 # d\n  # e\n", false, false);
    EXPECT_EQ(r.output, "      X = 1\n");
}

TEST(Structured, UpperCaseKeywordsAsAnOption) {
    test::Translation r =
        translate_structured("while (n > 0) {\n   if (n == 2) break 1\n   n = n - 1\n}\n", true);
    EXPECT_EQ(r.output,
              "      DO WHILE (n .gt. 0)\n"
              "        IF (n .eq. 2) THEN\n"
              "          EXIT\n"
              "        END IF\n"
              "        n = n - 1\n"
              "      END DO\n");
}

// Lines are held while loops are open, so that a later break can still name a loop; when they
// fill the held room, every open loop is named before they go out.
TEST(Structured, HeldLinesThatFillTheirRoomNameEveryOpenLoop) {
    std::string source = "while (a) {\n   while (b) {\n";
    // Each "x = 1" is a line of 16 bytes: enough of them to leave less than the margin.
    const int count = (HELD_OUTPUT_CAPACITY - HELD_OUTPUT_MARGIN) / 16 + 1000;
    for (int i = 0; i < count; ++i) source += "      x = 1\n";
    source += "      break 2\n   }\n}\n";
    test::Translation r = translate_structured(source);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string head =
        "      loop_1: do while (a)\n"
        "        loop_2: do while (b)\n"
        "          x = 1\n";
    EXPECT_EQ(r.output.substr(0, head.size()), head);
    EXPECT_NE(r.output.find("          exit loop_1\n        end do loop_2\n      end do loop_1\n"),
              std::string::npos);

    // Without the overflow: a name only where a break needs one.
    test::Translation small = translate_structured("while (a)\n   while (b)\n      break 2\n");
    EXPECT_EQ(small.output,
              "      loop_1: do while (a)\n"
              "        do while (b)\n"
              "          exit loop_1\n"
              "        end do\n"
              "      end do loop_1\n");
}

// A head too long for its name: the name alone on the first line, the head continued.
TEST(Structured, ANameThatDoesNotFitGoesOnALineOfItsOwn) {
    const std::string cond(50, 'c');
    test::Translation r =
        translate_structured("while (" + cond + ")\n   while (b)\n      break 2\n");
    EXPECT_EQ(r.output,
              "      loop_1:\n"
              "     *do while (" +
                  cond +
                  ")\n"
                  "        do while (b)\n"
                  "          exit loop_1\n"
                  "        end do\n"
                  "      end do loop_1\n");
}

// A run stopped inside a loop keeps what was written up to the stop, held lines and all.
TEST(Structured, AStoppedRunKeepsTheHeldLines) {
    test::Translation r =
        translate_structured("while (x) {\n  y = 1\n  switch (k) {\n default:\n default:\n }\n}\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output,
              "      do while (x)\n"
              "        y = 1\n"
              "        select case (k)\n"
              "          case default\n"
              "MULTIPLE DEFAULTS IN SWITCH STATEMENT.\n");
}

// Every diagnostic, and the exit status, as in the classic form.
TEST(Structured, ReportsWhatTheClassicFormReports) {
    const char* const faulty[] = {
        "else x = 1\n",
        "break\n",
        "while (x {\n y = 1\n}\n",
        "for i = 1\n",
        "switch (k) {\n case 1:\n case 1:\n x = 1\n}\n",
        "switch (k) {\n case a:\n x = 1\n}\n",
        "switch (k) x = 1\n",
        "case 3:\n",
        "if (a) {\n x = 1\n",
        "}\n",
        "next 3\n",
        "while (a) { next 2 }\n",
        "x = (1\n",
        "repeat { x = 1 } until (x\n",
        "switch (k) {\n default:\n default:\n}\n",
        // A comment inside a macro's argument ends the statement in both forms.
        "define(f, ($1))\nx = f(1 # one\n)\n",
    };
    for (const char* source : faulty) {
        test::Translation classic = translate_structured(source, false, false);
        test::Translation structured = translate_structured(source);
        EXPECT_EQ(structured.console, classic.console) << source;
        EXPECT_EQ(structured.status, classic.status) << source;
        EXPECT_NE(classic.status, 0) << source;
    }
}

// True when the text holds GOTO or GO TO (in any case) as a word.
bool has_goto(const std::string& s) {
    std::string t;
    for (char c : s) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto word_char = [&](std::size_t k) {
        return k < t.size() && (std::isalnum(static_cast<unsigned char>(t[k])) || t[k] == '_');
    };
    for (std::size_t i = 0; (i = t.find("go", i)) != std::string::npos; ++i) {
        if (i > 0 && word_char(i - 1)) continue;
        std::size_t j = i + 2;
        while (j < t.size() && t[j] == ' ') ++j;
        if (t.compare(j, 2, "to") == 0 && !word_char(j + 2)) return true;
    }
    return false;
}

// The sources the tests hold: the examples, the fuzz corpus and the kept random programs. In the
// structured form no GOTO and no label appear that the source did not write.
TEST(Structured, NoGeneratedLabelOrGoto) {
    std::vector<fs::path> sources;
    for (const char* folder :
         {EXAMPLES_DIR, TESTS_DIR "/fuzz/corpus", TESTS_DIR "/structured_programs"})
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file() && e.path().extension() != ".expected")
                sources.push_back(e.path());
    ASSERT_GT(sources.size(), 300U);
    int checked = 0;
    for (const fs::path& path : sources) {
        std::ifstream f(path, std::ios::binary);
        std::string source{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        MemoryFileSlots files;
        for (const auto& e : fs::directory_iterator(path.parent_path()))
            if (e.path().extension() == ".inc")
                files.files[e.path().filename().string()] = [&] {
                    std::ifstream g(e.path(), std::ios::binary);
                    return std::string{std::istreambuf_iterator<char>(g),
                                       std::istreambuf_iterator<char>()};
                }();
        files.files["in.r"] = source;
        Settings settings = test::run_settings();
        settings.structured = true;
        test::Translation r = test::translate_with(settings, files);
        if (r.status == 2) continue;  // stopped: the output is not kept
        ++checked;
        const bool source_goto = has_goto(source);
        std::istringstream lines(r.output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#' || line[0] == '!' || line[0] == 'c' ||
                line[0] == 'C' || line[0] == '*')
                continue;
            if (!source_goto) {
                EXPECT_FALSE(has_goto(line)) << path << ": " << line;
            }
            const std::string field = line.substr(0, 5);
            std::size_t digit = field.find_first_not_of(' ');
            if (digit == std::string::npos ||
                !std::isdigit(static_cast<unsigned char>(field[digit])))
                continue;
            std::string label = field.substr(digit);
            label = label.substr(0, label.find(' '));
            EXPECT_NE(source.find(label), std::string::npos)
                << path << ": label " << label << " is not the source's: " << line;
        }
    }
    EXPECT_GT(checked, 300);
}

// The random programs of tests/support/random_programs.py: a few hundred in the suite, and every
// program that ever differed, kept in tests/structured_programs.
// When the output guard runs the suite to collect the sources it translates, these runs, which
// go through the program and compilers and give it no source, are left out.
#define SKIP_WHEN_COLLECTING_SOURCES()                                            \
    do {                                                                          \
        if (std::getenv("PP_TEST_SOURCES_DIR") != nullptr)                        \
            GTEST_SKIP() << "the output guard is collecting the suite's sources"; \
    } while (0)

int run_random_programs(const std::string& arguments, std::string& report) {
    test::TempDir dir;
    const std::string command = "python3 '" TESTS_DIR
                                "/support/random_programs.py' --preprocessor '" PREPROCESSOR_BINARY
                                "' " +
                                arguments + " >'" + dir.path + "/report.txt' 2>&1";
    const int raw = std::system(command.c_str());
    report = dir.read("report.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(StructuredPrograms, RandomProgramsPrintTheSameTraceBothWays) {
    SKIP_WHEN_COLLECTING_SOURCES();
    PP_NEED_FORTRAN_COMPILER("gfortran");
    std::string report;
    EXPECT_EQ(run_random_programs("--count 300 --batch 25 --jobs 4 --seed 7", report), 0) << report;
    EXPECT_NE(report.find("300 programs, 300 agree"), std::string::npos) << report;
}

TEST(StructuredPrograms, KeptProgramsPrintTheSameTraceBothWays) {
    SKIP_WHEN_COLLECTING_SOURCES();
    PP_NEED_FORTRAN_COMPILER("gfortran");
    std::string files;
    int n = 0;
    for (const auto& e : fs::directory_iterator(TESTS_DIR "/structured_programs")) {
        files += " '" + e.path().string() + "'";
        ++n;
    }
    ASSERT_GT(n, 0);
    std::string report;
    EXPECT_EQ(
        run_random_programs(
            std::string(test::have_command("flang-new-19") ? "--flang " : "") + "--files" + files,
            report),
        0)
        << report;
}

// The switch's selector needs no variable of the translator's: under implicit none the program
// compiles (warnings as errors) and runs.
TEST(StructuredPrograms, SwitchUnderImplicitNone) {
    PP_NEED_FORTRAN_COMPILER("gfortran");
    test::TempDir dir;
    dir.write("s.r",
              "      program s\n"
              "      implicit none\n"
              "      integer k\n"
              "      for (k = 1; k <= 4; k = k + 1)\n"
              "         switch (k) {\n"
              "            case 1, 3:\n"
              "               print '(a, i0)', 'odd ', k\n"
              "            case 2:\n"
              "               next\n"
              "            default:\n"
              "               print '(a, i0)', 'other ', k\n"
              "         }\n"
              "      end\n");
    const std::string command = "cd '" + dir.path +
                                "' && '" PREPROCESSOR_BINARY
                                "' --structured -o s.f s.r && gfortran -std=f2008 -Wall -Werror "
                                "-o s s.f && ./s >out.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("s.f");
    EXPECT_EQ(dir.read("out.txt"), "odd 1\nodd 3\nother 4\n");
}

}  // namespace
}  // namespace pp
