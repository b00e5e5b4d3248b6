// Output statements: columns, continuations, Hollerith, goto/continue, labels, 80-column records.
#include "output/statement_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/translator.h"
#include "base/run_stopped.h"
#include "files/disk_file_slots.h"
#include "files/slot_numbers.h"
#include "output/line_markers.h"
#include "report/source_state.h"
#include "tests/support/memory_file_slots.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::codes;
using test::lines;
using test::Rig;
using test::TempDir;
using test::translate;

// Writes `text` from column 7 as one statement and returns the output file.
std::string statement(const std::string& text, bool character_constants = false) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.set_character_constants(character_constants);
    w.emit_indent();
    w.emit_text(codes(text).data());
    w.end_statement();
    return rig.output();
}

const std::string DIGITS70 = [] {
    std::string s;
    for (int i = 0; i < 7; ++i) s += "1234567890";
    return s;
}();

TEST(StatementWriter, SeventyCharactersGiveA72ColumnLineAndAContinuation) {
    EXPECT_EQ(statement(DIGITS70),
              lines({"      123456789012345678901234567890123456789012345678901234567890123456",
                     "     *7890"}));
}

struct ColumnCase {
    const char* what;
    int length;
    std::vector<std::string> expected;
};
void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.what;
}

class Continuation : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(Continuation, TextBeyondColumn72GoesOnLinesMarkedInColumn6) {
    std::string text;
    for (int i = 0; i < GetParam().length; ++i) text += static_cast<char>('a' + i % 26);
    std::string expected;
    for (const auto& l : GetParam().expected) expected += l + "\n";
    EXPECT_EQ(statement(text), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Continuation,
    ::testing::Values(
        ColumnCase{"Exactly66FitOneLine",
                   66,
                   {"      ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"}},
        ColumnCase{"SixtySevenNeedAContinuation",
                   67,
                   {"      ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN",
                    "     *O"}},
        ColumnCase{"TwoFullLines",
                   132,
                   {"      ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN",
                    "     *OPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZAB"}},
        ColumnCase{"OneMoreThanTwoFullLines",
                   133,
                   {"      ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN",
                    "     *OPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZAB",
                    "     *C"}}),
    [](const auto& info) { return std::string(info.param.what); });

struct TextCase {
    const char* what;
    std::string text;
    std::string expected;  // from column 7
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class EmitText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EmitText, UpperCasesOutsideQuotesAndWritesQuotedTextAsHollerith) {
    EXPECT_EQ(statement(GetParam().text), "      " + GetParam().expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EmitText,
    ::testing::Values(TextCase{"DoubledApostrophe", "x = 'It''s'", "X = 2HIt1Hs"},
                      TextCase{"Apostrophes", "call f('abc', x)", "CALL F(3Habc, X)"},
                      TextCase{"QuotationMarks", "y = \"Mixed Case\"", "Y = 10HMixed Case"},
                      TextCase{"OtherQuoteInside", "z = \"a'b\"", "Z = 3Ha'b"},
                      TextCase{"EmptyQuotes", "s = ''", "S = 0H"},
                      TextCase{"DigitsAndSymbolsUnchanged", "a(1) = b .and. c",
                               "A(1) = B .AND. C"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(StatementWriter, HollerithConstantMaySplitAtColumn72) {
    // Columns 7 to 67 hold 60 letters and a blank; 8Habc fills columns 68 to 72.
    std::string text = std::string(60, 'x') + " 'abcdefgh'";
    EXPECT_EQ(statement(text), lines({"      " + std::string(60, 'X') + " 8Habc", "     *defgh"}));
}

TEST(StatementWriter, HollerithTextEndingInColumn72FitsOneMoreCodeContinues) {
    // Columns 7 to 67 hold 60 letters and a blank; 3Habc fills columns 68 to 72.
    const std::string x60(60, 'x'), upper(60, 'X');
    EXPECT_EQ(statement(x60 + " 'abc'"), lines({"      " + upper + " 3Habc"}));
    EXPECT_EQ(statement(x60 + " 'abcd'"), lines({"      " + upper + " 4Habc", "     *d"}));
}

class CharacterConstant : public ::testing::TestWithParam<TextCase> {};

TEST_P(CharacterConstant, QuotedTextStandsBetweenApostrophesWithApostrophesDoubled) {
    EXPECT_EQ(statement(GetParam().text, true), "      " + GetParam().expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharacterConstant,
    ::testing::Values(
        TextCase{"DoubledApostropheStays", "x = 'It''s'", "X = 'It''s'"},
        TextCase{"ApostropheInQuotationMarksIsDoubled", "z = \"q'\"", "Z = 'q'''"},
        TextCase{"EmptyApostrophes", "s = ''", "S = ''"},
        TextCase{"EmptyQuotationMarks", "s = \"\"", "S = ''"},
        TextCase{"CaseKeptInsideUpperCaseOutside", "y = \"Mixed Case\"", "Y = 'Mixed Case'"},
        TextCase{"SeveralConstants", "call f('abc', \"d\", x)", "CALL F('abc', 'd', X)"},
        TextCase{"QuotationMarkInApostrophesIsKept", "w = 'say \"hi\"'", "W = 'say \"hi\"'"},
        TextCase{"QuoteWithoutPartnerIsAnOrdinaryCharacter", "v = 'abc", "V = 'ABC"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(StatementWriter, CharacterConstantContinuesAtColumn72InsideTheConstant) {
    // Columns 7 to 67 hold 60 letters and a blank; the apostrophe and abcd fill 68 to 72.
    std::string text = std::string(60, 'x') + " 'abcdefgh'";
    EXPECT_EQ(statement(text, true),
              lines({"      " + std::string(60, 'X') + " 'abcd", "     *efgh'"}));
}

TEST(StatementWriter, DoubledApostropheMaySplitAtColumn72) {
    // The apostrophe of the text lands in column 72, its double in column 7 of the next line.
    std::string text = std::string(60, 'x') + " \"abc'd\"";
    EXPECT_EQ(statement(text, true),
              lines({"      " + std::string(60, 'X') + " 'abc'", "     *'d'"}));
}

// Quoted text longer than what is left of the line goes on across continuation lines, as many as
// it takes: columns 7 to 14 hold X = 140H (Hollerith) or columns 7 to 11 Y = ' (a character
// constant), the text fills the rest of that line and all of the next, and the last piece
// begins in column 7 of the third.
TEST(StatementWriter, QuotedTextLongerThanALineGoesOnAcrossSeveralLines) {
    const std::string a58(58, 'a'), b66(66, 'b'), c16(16, 'c');
    EXPECT_EQ(statement("x = '" + a58 + b66 + c16 + "'"),
              lines({"      X = 140H" + a58, "     *" + b66, "     *" + c16}));
    const std::string a61(61, 'a'), c13(13, 'c');
    EXPECT_EQ(statement("y = '" + a61 + b66 + c13 + "'", true),
              lines({"      Y = '" + a61, "     *" + b66, "     *" + c13 + "'"}));
}

// A doubled apostrophe that just fits the line, in columns 71 and 72: the text goes on in column 7
// of the next line.
TEST(StatementWriter, DoubledApostropheEndingInColumn72) {
    // Columns 7 to 67 hold 60 letters and a blank; the apostrophe, a and b fill 68 to 70.
    std::string text = std::string(60, 'x') + " \"ab'cd\"";
    EXPECT_EQ(statement(text, true),
              lines({"      " + std::string(60, 'X') + " 'ab''", "     *cd'"}));
}

// emit_quoted takes a quoted string where it lies, without EOS after it, and writes what
// emit_text writes for the same codes ended by EOS. The codes after the string are letters that
// must not be taken; lead is the text in the buffer before it, from column 7.
TEST(StatementWriter, QuotedStringReadInPlaceWritesWhatEmitTextWrites) {
    struct Row {
        const char* what;
        std::string lead, quoted;
        bool character_constants;
        std::string expected;
    };
    const std::string x60(60, 'x'), X60(60, 'X');
    const Row rows[] = {
        {"Hollerith", "call f(", "'name of 0'", false, lines({"      CALL F(9Hname of 0"})},
        {"Empty", "s = ", "''", false, lines({"      S = 0H"})},
        {"OtherQuoteInside", "z = ", "\"a'b\"", false, lines({"      Z = 3Ha'b"})},
        {"HollerithSplitAtColumn72", x60 + " ", "'abcdefgh'", false,
         lines({"      " + X60 + " 8Habc", "     *defgh"})},
        {"CharacterConstant", "y = ", "\"Mixed Case\"", true, lines({"      Y = 'Mixed Case'"})},
        {"ApostropheDoubled", "z = ", "\"q'r\"", true, lines({"      Z = 'q''r'"})},
        {"EmptyCharacterConstant", "s = ", "\"\"", true, lines({"      S = ''"})},
        {"CharacterConstantSplitAtColumn72", x60 + " ", "'abcdefgh'", true,
         lines({"      " + X60 + " 'abcd", "     *efgh'"})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<Code> after = codes(r.quoted + "tail");
        Rig rig("");
        auto& w = rig.t->writer();
        w.set_character_constants(r.character_constants);
        w.emit_indent();
        w.emit_text(codes(r.lead).data());
        w.emit_quoted(after.data(), static_cast<int>(r.quoted.size()));
        w.end_statement();
        EXPECT_EQ(rig.output(), r.expected);
        EXPECT_EQ(statement(r.lead + r.quoted, r.character_constants), r.expected);
    }
}

TEST(StatementWriter, NumbersWithSign) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.emit_indent();
    w.emit_number(0);
    w.emit_char(',');
    w.emit_number(-5);
    w.emit_char(',');
    w.emit_number(1234567890123LL);
    w.end_statement();
    EXPECT_EQ(rig.output(), lines({"      0,-5,1234567890123"}));
}

// Numbers of up to five digits go into the buffer whole while five more columns are free; any
// other number is placed digit by digit, and goes on in a continuation line at column 72.
TEST(StatementWriter, NumbersNearColumn72AndPastFiveDigits) {
    const struct {
        int before;  // codes from column 7 before the number
        long long number;
        std::vector<std::string> expected;
    } cases[] = {
        {61, 12345, {"      " + std::string(61, 'X') + "12345"}},  // ends in column 72
        {62, 99, {"      " + std::string(62, 'X') + "99"}},
        {62, 12345, {"      " + std::string(62, 'X') + "1234", "     *5"}},
        {63, 12345, {"      " + std::string(63, 'X') + "123", "     *45"}},
        {66, 7, {"      " + std::string(66, 'X'), "     *7"}},
        {0, 99999, {"      99999"}},
        {0, 100000, {"      100000"}},
        {60, 100000, {"      " + std::string(60, 'X') + "100000"}},
        {62, 100000, {"      " + std::string(62, 'X') + "1000", "     *00"}},
    };
    for (const auto& c : cases) {
        Rig rig("");
        auto& w = rig.t->writer();
        w.emit_indent();
        w.emit_text(codes(std::string(static_cast<std::size_t>(c.before), 'x')).data());
        w.emit_number(c.number);
        w.end_statement();
        std::string expected;
        for (const std::string& l : c.expected) expected += l + "\n";
        EXPECT_EQ(rig.output(), expected) << c.before << " " << c.number;
    }
}

// The output of a goto and a continue with the label, written through a memory file or a disk file.
std::string goto_and_continue(long label, bool on_disk) {
    if (!on_disk) {
        Rig rig("");
        rig.t->writer().emit_goto(label);
        rig.t->writer().emit_continue(label);
        EXPECT_EQ(rig.t->writer().stmt_len(), 0);
        return rig.output();
    }
    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    auto t = std::make_unique<Translator>(*disk, "");
    EXPECT_TRUE(disk->open_write(OUTPUT_SLOT, dir.path + "/out.f"));
    t->writer().emit_goto(label);
    t->writer().emit_continue(label);
    EXPECT_EQ(t->writer().stmt_len(), 0);
    EXPECT_EQ(t->record().records_written(), 2);
    EXPECT_TRUE(disk->close(OUTPUT_SLOT));
    return dir.read("out.f");
}

// A label of one to five digits: the goto has it after the word, the continue in the label field,
// padded with blanks to column 6. A number of six digits fills the label field and column 6.
TEST(StatementWriter, GotoAndContinueLabelsOfOneToFiveDigits) {
    const struct {
        long label;
        const char* go_to;
        const char* cont;
    } cases[] = {
        {7, "      GOTO 7", "7     CONTINUE"},
        {42, "      GOTO 42", "42    CONTINUE"},
        {100, "      GOTO 100", "100   CONTINUE"},
        {9999, "      GOTO 9999", "9999  CONTINUE"},
        {10000, "      GOTO 10000", "10000 CONTINUE"},
        {99999, "      GOTO 99999", "99999 CONTINUE"},
        {123456, "      GOTO 123456", "123456CONTINUE"},
    };
    for (const auto& c : cases) {
        for (bool on_disk : {false, true}) {
            EXPECT_EQ(goto_and_continue(c.label, on_disk), lines({c.go_to, c.cont}))
                << c.label << (on_disk ? " on disk" : " in memory");
        }
    }
}

// Lines of the translator's own laid out in the output's buffer must not overtake a record still
// being filled (a line that was never ended): a goto, a continue and a line marker alike write
// that record first and go on a record of their own.
TEST(StatementWriter, OwnLinesAfterAnUnfinishedRecordOnDisk) {
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        TempDir dir;
        auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
        auto t = std::make_unique<Translator>(*disk, "");
        ASSERT_TRUE(disk->open_write(OUTPUT_SLOT, dir.path + "/out.f"));
        auto src = std::make_unique<SourceState>();
        src->start_source(INPUT_SLOT);
        for (int line = 1; line <= 5; ++line) src->record_read();
        LineMarkers markers(t->record(), *src);
        markers.set_enabled(true);
        markers.start_source("in.r");
        t->record().put_ascii("ab");
        if (kind == 0) t->writer().emit_goto(23000);
        if (kind == 1) t->writer().emit_continue(23000);
        if (kind == 2) {
            markers.note_statement_start();
            markers.place_marker();
        }
        t->writer().emit_goto(23001);
        EXPECT_TRUE(disk->close(OUTPUT_SLOT));
        const char* first[] = {"ab\n      GOTO 23000", "ab\n23000 CONTINUE", "ab\n# 5 \"in.r\""};
        EXPECT_EQ(dir.read("out.f"), std::string(first[kind]) + "\n      GOTO 23001\n");
    }
}

// A statement already past column 72 (a literal line's codes) takes plain text on a
// continuation line, all of it: none of the statement is dropped, nothing before the text read.
TEST(StatementWriter, PlainTextAfterColumn72GoesOnAContinuationLine) {
    Rig rig("");
    auto& w = rig.t->writer();
    for (int i = 0; i < 80; ++i) w.append_raw('x');
    const std::vector<Code> text = {'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z', 'a', 'b', 'c'};
    w.emit_plain(text.data() + 8, 3);
    w.end_statement();
    EXPECT_EQ(rig.output(), lines({std::string(80, 'x'), "     *ABC"}));
}

// The layout primitive of the fast paths at column 72: room(n) hands out the columns after those
// in use only when all n fit the line, so that nothing is written past column 72.
TEST(StatementWriter, RoomIsHandedOutOnlyForCodesThatFitTheLine) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.emit_indent();
    const std::vector<Code> text(64, 'a');  // columns 7 to 70
    w.emit_plain(text.data(), 64);
    EXPECT_EQ(w.room_left(), 2);
    EXPECT_EQ(w.room(3), nullptr);
    Code* two = w.room(2);
    ASSERT_NE(two, nullptr);
    two[0] = 'X';
    two[1] = 'Y';
    w.commit(2);
    EXPECT_EQ(w.room_left(), 0);
    EXPECT_EQ(w.room(1), nullptr);
    w.emit_char('W');  // a continuation line
    w.end_statement();
    EXPECT_EQ(rig.output(), lines({"      " + std::string(64, 'A') + "XY", "     *W"}));
}

// A goto after text already in the buffer goes on the same line, from column 7 at least.
TEST(StatementWriter, GotoAfterTextInTheBufferJoinsItsLine) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.emit_number(5);
    w.emit_goto(23000);
    w.emit_indent();
    w.emit_text(codes("if(a)").data());
    w.emit_goto(23001);
    EXPECT_EQ(rig.output(), lines({"5     GOTO 23000", "      IF(A)GOTO 23001"}));
}

TEST(StatementWriter, BlankStatementsWriteNoLine) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.end_statement();
    w.emit_indent();
    w.end_statement();
    for (int i = 0; i < 10; ++i) w.emit_char(BLANK);
    w.end_statement();
    EXPECT_EQ(rig.output(), "");
    EXPECT_EQ(w.stmt_len(), 0);
}

TEST(StatementWriter, GotoIsLeftOutAfterATransferUntilAContinue) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.emit_goto(23000);
    w.mark_transfer();
    w.emit_goto(23001);
    w.emit_goto(23002);  // the flag stays set
    EXPECT_TRUE(w.last_was_transfer());
    w.emit_continue(0);  // writes nothing, but clears the flag
    EXPECT_FALSE(w.last_was_transfer());
    w.emit_goto(23003);
    w.mark_transfer();
    w.emit_continue(23004);
    w.emit_goto(23005);
    EXPECT_EQ(rig.output(), lines({"      GOTO 23000", "      GOTO 23003", "23004 CONTINUE",
                                   "      GOTO 23005"}));
}

TEST(StatementWriter, ContinueWithZeroCompletesOnlyAWaitingLabel) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.emit_continue(0);
    w.emit_continue(-1);
    EXPECT_EQ(rig.output(), "");
    w.check_user_label(codes("99").data());
    w.emit_continue(0);
    w.emit_continue(23010);
    EXPECT_EQ(rig.output(), lines({"99    CONTINUE", "23010 CONTINUE"}));
}

TEST(StatementWriter, UserLabelClearsTheTransferFlagAndPadsTheLabelField) {
    Rig rig("");
    auto& w = rig.t->writer();
    w.mark_transfer();
    w.check_user_label(codes("10").data());
    EXPECT_FALSE(w.last_was_transfer());
    EXPECT_EQ(w.stmt_len(), 6);
    w.emit_text(codes("x = 1").data());
    w.end_statement();
    EXPECT_EQ(rig.output(), lines({"10    X = 1"}));
}

TEST(StatementWriter, ReserveLabelsHandsOutConsecutiveNumbers) {
    Rig rig("");
    auto& w = rig.t->writer();
    EXPECT_EQ(w.reserve_labels(2), 23000);
    EXPECT_EQ(w.reserve_labels(3), 23002);
    EXPECT_EQ(w.reserve_labels(1), 23005);
    EXPECT_EQ(w.next_label(), 23006);
}

// The label field holds five digits: the statement that would need a label past 99999 stops the
// run, naming its line, and everything before it stays written.
struct LastLabelCase {
    const char* what;
    long next_label;
    const char* source;
    std::string expected;
    bool stopped;
};

TEST(StatementWriter, GeneratedLabelsEndAt99999) {
    const LastLabelCase cases[] = {
        {"IfTakesTheLastTwo", 99998, "if (a) x = 1\n",
         lines({"      IF(.NOT.(A))GOTO 99998", "      X = 1", "99998 CONTINUE"}), false},
        {"RepeatTakesTheLastThree", 99997, "repeat x = 1\nuntil (a)\n",
         lines({"99997 CONTINUE", "      X = 1", "99998 IF(.NOT.(A))GOTO 99997", "99999 CONTINUE"}),
         false},
        {"IfNeedingOneTooMany", 99999, "x = 1\nif (a) y = 1\nz = 2\n",
         lines({"      X = 1", "error at line 2: TOO MANY LABELS."}), true},
        {"RepeatNeedingOneTooMany", 99998, "repeat x = 1\nuntil (a)\n",
         lines({"error at line 1: TOO MANY LABELS."}), true},
    };
    for (const LastLabelCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(c.source);
        rig.t->writer().start_run(c.next_label);
        bool stopped = false;
        try {
            rig.t->parser().parse_source();
        } catch (const RunStopped&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stopped);
        EXPECT_EQ(rig.output(), c.expected);
    }
}

// ---- user labels ----

struct LabelCase {
    const char* label;
    bool warned;
    const char* line;  // the statement line written
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.label;
}

class UserLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(UserLabel, OnlyFiveDigitLabelsFrom23000To23999Warn) {
    auto r = translate("x = 0\n" + std::string(GetParam().label) + " x = 1\n");
    std::string expected = lines({"      X = 0"});
    if (GetParam().warned)
        expected += lines({"C error at line 2: WARNING: POSSIBLE LABEL CONFLICT."});
    expected += lines({GetParam().line});
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(r.status, 0);  // the warning is not an error of the run
}

INSTANTIATE_TEST_SUITE_P(Labels, UserLabel,
                         ::testing::Values(LabelCase{"23000", true, "23000 X = 1"},
                                           LabelCase{"23999", true, "23999 X = 1"},
                                           LabelCase{"23456", true, "23456 X = 1"},
                                           LabelCase{"2300", false, "2300  X = 1"},
                                           LabelCase{"230000", false, "230000X = 1"},
                                           LabelCase{"2300000", false, "2300000X = 1"},
                                           LabelCase{"24000", false, "24000 X = 1"},
                                           LabelCase{"22999", false, "22999 X = 1"},
                                           LabelCase{"32000", false, "32000 X = 1"},
                                           LabelCase{"7", false, "7     X = 1"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(UserLabel, WarningDoesNotHideARealError) {
    auto r = translate("23000 x = 1\n}\n");
    EXPECT_EQ(r.output, lines({"C error at line 1: WARNING: POSSIBLE LABEL CONFLICT.",
                               "23000 X = 1", "error at line 2: ILLEGAL RIGHT BRACE."}));
    EXPECT_EQ(r.status, 1);
}

// ---- records ----

TEST(Records, An85CharacterLiteralLineGoesOutAsRecordsOf80And5) {
    // The literal line starts in a macro body (65 codes after the percent sign) and goes on with
    // the rest of the input line (20 codes), so it is longer than an input line can be.
    const std::string body(65, 'x');
    auto r = translate("define(lit,%" + body + ")\nlit:9999999999999999999\n");
    EXPECT_EQ(r.output, lines({body + ":99999999999999", "99999"}));
    EXPECT_EQ(r.status, 0);
}

TEST(Records, PutCharSplitsLongLinesAndWritesNoTrailingBlanks) {
    Rig rig("");
    auto& out = rig.t->record();
    std::string line;
    for (int i = 0; i < 165; ++i) line += static_cast<char>('0' + i % 10);
    out.put_ascii(line);
    out.put_char(NEWLINE);
    out.put_ascii("ab");
    out.put_char(NEWLINE);
    out.put_char(NEWLINE);  // an empty line writes no record
    EXPECT_EQ(rig.output(),
              lines({line.substr(0, 80), line.substr(80, 80), line.substr(160), "ab"}));
}

// The codes of a line for put_line, followed by line ends up to a record's width: put_line may
// look at codes past the line, and must not take them for its own.
std::vector<Code> record_codes(const std::string& line) {
    std::vector<Code> v;
    for (char c : line) v.push_back(static_cast<unsigned char>(c));
    v.resize(v.size() < RECORD_COLUMNS ? RECORD_COLUMNS : v.size(), NEWLINE);
    return v;
}

// put_line writes what put_char of each code and then of a line end writes, however its codes fall
// in the stretches it converts together: a line end among them, in the first stretch or after it,
// ends a record (and writes none when the record is empty); a record still being filled is
// continued; a line too long for a record is split.
TEST(Records, PutLineWritesWhatPutCharOfEachCodeWrites) {
    struct Row {
        const char* pending;  // put_ascii before the line
        std::string line;
        std::string output;  // the records, each with its line end
        long records;        // the output's line count
    };
    const std::string X20(20, 'x'), X80(80, 'x');
    const Row rows[] = {
        {"", "ab", "ab\n", 1},
        {"", "", "", 0},
        {"", X80, X80 + "\n", 1},
        {"", X80 + "y", X80 + "\ny\n", 2},
        {"", "ab\ncd", "ab\ncd\n", 2},
        {"", "\n0123456789abcdef", "0123456789abcdef\n", 1},  // no empty record
        {"", X20 + "\n\nyz", X20 + "\nyz\n", 2},
        {"", "\nab", "ab\n", 1},
        {"", "ab\n", "ab\n", 1},
        {"ab", "cd", "abcd\n", 1},
        {"ab", X80, "ab" + X80.substr(0, 78) + "\nxx\n", 2},
    };
    for (const Row& r : rows) {
        Rig rig("");
        auto& out = rig.t->record();
        out.put_ascii(r.pending);
        out.put_line(record_codes(r.line).data(), static_cast<int>(r.line.size()));
        EXPECT_EQ(out.records_written(), r.records) << r.pending << "|" << r.line;
        EXPECT_EQ(rig.output(), r.output) << r.pending << "|" << r.line;
    }
}

// A record that cannot be written stops the run at once, with the output failure for the driver
// to report, and is still counted.
TEST(Records, PutLineStopsTheRunWhenTheRecordCannotBeWritten) {
    MemoryFileSlots files;
    files.failing_writes["out.f"] = 1;
    Rig rig("", files);
    auto& out = rig.t->record();
    const std::vector<Code> line = record_codes("ab");
    out.put_line(line.data(), 2);
    try {
        out.put_line(line.data(), 2);
        FAIL() << "no stop";
    } catch (const RunStopped& stop) {
        EXPECT_TRUE(stop.output_failed);
        EXPECT_EQ(stop.console_message, "");
    }
    EXPECT_EQ(out.records_written(), 2);
}

// put_line writes the same records, and counts them alike, whether the file layer keeps a buffer
// that the bytes go into directly (a disk file) or takes each record through write_record: lines
// of every length around the stretches of 16 codes converted together, line ends in the first
// stretch, at its last code and in a later one, and a code whose byte is a line feed (which a
// record keeps, as put_char of it does).
TEST(Records, PutLineWritesTheSameRecordsToDiskAndMemoryFiles) {
    struct Row {
        std::vector<Code> line;
        std::string output;
        long records;
    };
    auto line_of = [](const std::string& s) {
        std::vector<Code> v;
        for (char c : s) v.push_back(static_cast<unsigned char>(c));
        return v;
    };
    const std::string digits =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "!$%&()*+,-./:;<=>?@[]";
    std::vector<Row> rows;
    for (int n : {1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 72, 79, 80}) {
        const std::string s = digits.substr(0, static_cast<std::size_t>(n));
        rows.push_back({line_of(s), s + "\n", 1});
    }
    rows.push_back({line_of(digits.substr(0, 80) + "+"), digits.substr(0, 80) + "\n+\n", 2});
    rows.push_back({line_of("0123456789abcde\nfgh"), "0123456789abcde\nfgh\n", 2});
    rows.push_back({line_of("0123456789abcdef\ngh"), "0123456789abcdef\ngh\n", 2});
    rows.push_back(
        {line_of("0123456789abcdefghijklmnopqrstu\n"), "0123456789abcdefghijklmnopqrstu\n", 1});
    rows.push_back({line_of(std::string(40, 'x') + "\ny"), std::string(40, 'x') + "\ny\n", 2});
    std::vector<Code> opaque = line_of("ab");
    opaque.push_back(256 + '\n');  // a code whose byte is a line feed
    for (Code c : line_of("cd")) opaque.push_back(c);
    rows.push_back({opaque, "ab\ncd\n", 1});

    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    MemoryFileSlots memory;
    for (const Row& r : rows) {
        // The codes after the line are line ends, up to a record's width: put_line may look at
        // them, and must not take them for its own.
        std::vector<Code> codes = r.line;
        codes.resize(codes.size() + RECORD_COLUMNS, NEWLINE);
        const int n = static_cast<int>(r.line.size());
        ASSERT_TRUE(disk->open_write(OUTPUT_SLOT, dir.path + "/out.f"));
        RecordWriter to_disk(*disk);
        to_disk.put_line(codes.data(), n);
        EXPECT_TRUE(disk->close(OUTPUT_SLOT));
        EXPECT_EQ(dir.read("out.f"), r.output) << n;
        EXPECT_EQ(to_disk.records_written(), r.records) << n;

        ASSERT_TRUE(memory.open_write(OUTPUT_SLOT, "out.f"));
        RecordWriter to_memory(memory);
        to_memory.put_line(codes.data(), n);
        EXPECT_TRUE(memory.close(OUTPUT_SLOT));
        EXPECT_EQ(memory.files["out.f"], r.output) << n;
        EXPECT_EQ(to_memory.records_written(), r.records) << n;
    }
}

// The codes of the line a record of `n` bytes is written from: letters and digits, and line ends
// after them up to a record's width.
std::vector<Code> line_codes(int n, char c) {
    std::vector<Code> v(static_cast<std::size_t>(n), static_cast<unsigned char>(c));
    v.resize(v.size() + RECORD_COLUMNS, NEWLINE);
    return v;
}

// The disk layer's buffer holds 64 KiB. 818 records of 79 bytes and a line feed leave 96 bytes,
// a record of 75 leaves 20: enough for a record of 17 and its line feed, though not for the 32
// codes its stretches cover. That record goes in without writing the buffer out; the next one
// finds 2 bytes and makes room. Put to a full disk, the run stops at that record, the 821st, and
// not before.
const int FULL_BUFFER_LENGTHS[] = {79, 75, 17, 17};
const int FULL_BUFFER_COUNTS[] = {818, 1, 1, 1};

TEST(Records, ARecordThatFitsTheBufferButNotItsStretchesIsWrittenWhole) {
    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    ASSERT_TRUE(disk->open_write(OUTPUT_SLOT, dir.path + "/out.f"));
    RecordWriter out(*disk);
    std::string expected;
    char letter = 'a';
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < FULL_BUFFER_COUNTS[k]; ++i) {
            out.put_line(line_codes(FULL_BUFFER_LENGTHS[k], letter).data(), FULL_BUFFER_LENGTHS[k]);
            expected +=
                std::string(static_cast<std::size_t>(FULL_BUFFER_LENGTHS[k]), letter) + "\n";
            letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
        }
    }
    for (int i = 0; i < 100; ++i) {  // and on into the next buffer
        out.put_line(line_codes(33, '0' + static_cast<char>(i % 10)).data(), 33);
        expected += std::string(33, static_cast<char>('0' + i % 10)) + "\n";
    }
    EXPECT_TRUE(disk->close(OUTPUT_SLOT));
    EXPECT_EQ(dir.read("out.f"), expected);
    EXPECT_EQ(out.records_written(), 921);
}

TEST(Records, AFullDiskStopsTheRunAtTheRecordThatFindsTheBufferFull) {
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    ASSERT_TRUE(disk->open_write(OUTPUT_SLOT, "/dev/full"));
    RecordWriter out(*disk);
    int written = 0;
    try {
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < FULL_BUFFER_COUNTS[k]; ++i) {
                out.put_line(line_codes(FULL_BUFFER_LENGTHS[k], 'x').data(),
                             FULL_BUFFER_LENGTHS[k]);
                ++written;
            }
        }
        FAIL() << "no stop";
    } catch (const RunStopped& stop) {
        EXPECT_TRUE(stop.output_failed);
        EXPECT_EQ(stop.console_message, "");
    }
    EXPECT_EQ(written, 820);
    EXPECT_EQ(out.records_written(), 821);
    EXPECT_FALSE(disk->close(OUTPUT_SLOT));
    EXPECT_EQ(disk->error_text(OUTPUT_SLOT), std::strerror(ENOSPC));
}

// Records that end exactly at the end of the disk layer's buffer of 64 KiB. 818 records of 79
// bytes and a line feed leave 96 bytes: after a record of 14 the 81 left take a record of 80 and
// its line feed, the most put_line writes in place; after a record of 75 the 20 left take a line
// of 19 from put_whole_line. A line marker naming the main file in.r, # 5 "in.r", is laid out in
// place when 15 bytes are left (the room for a line of five digits), and goes through
// put_whole_line when 14 are. Each row fills the buffer without writing it out, and its last
// record of 1 makes room: put to a full disk, the run stops at that record and not before.
TEST(Records, RecordsThatFillTheBufferExactlyAreWrittenAtTheNextRecord) {
    enum class Kind { LINE, WHOLE_LINE, MARKER };
    struct Step {
        Kind kind;
        int length;  // of the record, for a marker its 10 characters
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;  // after the 818 records of 79
    };
    const Step MARKER_STEP{Kind::MARKER, 10};
    const Row rows[] = {
        {"statement line of 80", {{Kind::LINE, 14}, {Kind::LINE, 80}, {Kind::LINE, 1}}},
        {"whole line of 19", {{Kind::LINE, 75}, {Kind::WHOLE_LINE, 19}, {Kind::LINE, 1}}},
        {"whole line after a line of 80",
         {{Kind::LINE, 14}, {Kind::LINE, 80}, {Kind::WHOLE_LINE, 1}}},
        {"marker in 15 bytes", {{Kind::LINE, 80}, MARKER_STEP, {Kind::LINE, 3}, {Kind::LINE, 1}}},
        {"marker in 14 bytes",
         {{Kind::LINE, 79}, {Kind::LINE, 1}, MARKER_STEP, {Kind::LINE, 2}, {Kind::LINE, 1}}},
    };
    for (const Row& r : rows) {
        for (bool full_disk : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (full_disk ? ", full disk" : ", file"));
            TempDir dir;
            auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
            ASSERT_TRUE(
                disk->open_write(OUTPUT_SLOT, full_disk ? "/dev/full" : dir.path + "/out.f"));
            RecordWriter out(*disk);
            auto src = std::make_unique<SourceState>();
            src->start_source(INPUT_SLOT);
            for (int line = 1; line <= 5; ++line) src->record_read();
            LineMarkers markers(out, *src);
            markers.set_enabled(true);
            markers.start_source("in.r");
            std::string expected;
            std::vector<Step> steps(818, Step{Kind::LINE, 79});
            steps.insert(steps.end(), r.steps.begin(), r.steps.end());
            int written = 0;
            try {
                for (const Step& step : steps) {
                    const char c = static_cast<char>('a' + written % 26);
                    std::string text(static_cast<std::size_t>(step.length), c);
                    if (step.kind == Kind::MARKER) {
                        text = "# 5 \"in.r\"";
                        markers.note_statement_start();
                        markers.place_marker();
                    } else if (step.kind == Kind::WHOLE_LINE) {
                        out.put_whole_line(text.data(), step.length);
                    } else {
                        out.put_line(line_codes(step.length, c).data(), step.length);
                    }
                    expected += text + "\n";
                    ++written;
                }
                EXPECT_FALSE(full_disk) << "no stop";
            } catch (const RunStopped& stop) {
                EXPECT_TRUE(full_disk);
                EXPECT_TRUE(stop.output_failed);
                EXPECT_EQ(stop.console_message, "");
            }
            EXPECT_EQ(out.records_written(), static_cast<long>(steps.size()));
            if (full_disk) {
                EXPECT_EQ(written, static_cast<int>(steps.size()) - 1);
                EXPECT_FALSE(disk->close(OUTPUT_SLOT));
                EXPECT_EQ(disk->error_text(OUTPUT_SLOT), std::strerror(ENOSPC));
            } else {
                EXPECT_TRUE(disk->close(OUTPUT_SLOT));
                EXPECT_EQ(dir.read("out.f"), expected);
            }
        }
    }
}

// The lines of the translator's own go into the disk buffer as a copy of fixed length, which may
// not fit where the line does: after the 818 records of 79 and the one of 75 that leave 20 bytes,
// a goto of 16 characters goes in whole, without writing the buffer out; the continue after it
// finds 3 bytes and makes room. Put to a full disk, the run stops at the continue.
TEST(Records, AGeneratedLineThatFitsTheBufferButNotItsCopyIsWrittenWhole) {
    for (bool full_disk : {false, true}) {
        SCOPED_TRACE(full_disk ? "full disk" : "file");
        TempDir dir;
        auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
        auto t = std::make_unique<Translator>(*disk, "");
        ASSERT_TRUE(disk->open_write(OUTPUT_SLOT, full_disk ? "/dev/full" : dir.path + "/out.f"));
        RecordWriter& out = t->record();
        std::string expected;
        for (int i = 0; i < 819; ++i) {
            const int n = i < 818 ? 79 : 75;
            out.put_line(line_codes(n, 'a' + static_cast<char>(i % 26)).data(), n);
            expected += std::string(static_cast<std::size_t>(n), static_cast<char>('a' + i % 26));
            expected += "\n";
        }
        t->writer().emit_goto(23000);
        EXPECT_EQ(out.records_written(), 820);
        try {
            t->writer().emit_continue(23000);
            EXPECT_FALSE(full_disk) << "no stop";
        } catch (const RunStopped& stop) {
            EXPECT_TRUE(full_disk);
            EXPECT_TRUE(stop.output_failed);
        }
        EXPECT_EQ(out.records_written(), 821);
        if (full_disk) {
            EXPECT_FALSE(disk->close(OUTPUT_SLOT));
            EXPECT_EQ(disk->error_text(OUTPUT_SLOT), std::strerror(ENOSPC));
        } else {
            t->writer().emit_goto(23001);
            EXPECT_TRUE(disk->close(OUTPUT_SLOT));
            EXPECT_EQ(dir.read("out.f"),
                      expected + "      GOTO 23000\n23000 CONTINUE\n      GOTO 23001\n");
        }
    }
}

// The plain conversion and the one in vector instructions (where the machine has them) agree, for
// every length of a record and a line feed byte at any place in it or after it.
TEST(Records, BothConversionsOfCodesToBytesAgree) {
    for (int n = 0; n <= RECORD_COLUMNS; ++n) {
        for (int lf = -1; lf < RECORD_COLUMNS; ++lf) {
            std::vector<Code> codes(RECORD_COLUMNS);
            for (int i = 0; i < RECORD_COLUMNS; ++i)
                codes[static_cast<std::size_t>(i)] = (i % 3 == 0 ? OPAQUE_BASE : 0) + 'A' + i % 26;
            if (lf >= 0) codes[static_cast<std::size_t>(lf)] = lf % 2 == 0 ? NEWLINE : 256 + '\n';
            char plain[RECORD_COLUMNS], vector[RECORD_COLUMNS];
            const bool plain_found = narrow_codes_plainly(codes.data(), n, plain);
            const bool vector_found = narrow_codes(codes.data(), n, vector);
            EXPECT_EQ(plain_found, lf >= 0 && lf < n) << n << " " << lf;
            EXPECT_EQ(vector_found, plain_found) << n << " " << lf;
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(plain[i], static_cast<char>(codes[static_cast<std::size_t>(i)] & 0xFF));
            EXPECT_EQ(std::string(plain, static_cast<std::size_t>(n)),
                      std::string(vector, static_cast<std::size_t>(n)))
                << n << " " << lf;
        }
    }
}

}  // namespace
}  // namespace pp
