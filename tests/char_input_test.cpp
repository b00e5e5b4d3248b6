// Character codes, line input (most cases here read 80 columns, as with --line-length=80, so
// that their lines stay short), the push-back stack, and record reading from files.
#include "input/char_input.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/statement_codes.h"
#include "base/token_kinds.h"
#include "files/disk_file_slots.h"
#include "files/slot_numbers.h"
#include "lexer/builtin_codes.h"
#include "tests/support/memory_file_slots.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;
using test::Rig;
using test::TempDir;
using test::translate;
using test::Translation;

constexpr Code OPAQUE = 538976256;  // hex 20202000, the base of the opaque codes
constexpr int COLUMNS = 80;         // the line length the record cases read with

std::vector<Code> read_n(Rig& rig, std::size_t n) {
    std::vector<Code> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(rig.t->input().next_char(INPUT_SLOT));
    return v;
}

std::vector<Code> ascii(std::string_view s) {
    std::vector<Code> v;
    for (char c : s) v.push_back(static_cast<unsigned char>(c));
    return v;
}

std::vector<Code> operator+(std::vector<Code> a, const std::vector<Code>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- the code table ----

TEST(CharacterCodes, TableCharactersKeepTheirValueEveryOtherByteIsOpaque) {
    // The 96 characters of the table, written out one by one.
    const std::string table =
        " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "!\"#$%&'()*+,-./:;<=>?@[\\]_{|}\b\t^~";
    ASSERT_EQ(table.size(), 96u);
    for (int b = 0; b < 256; ++b) {
        const bool in_table = table.find(static_cast<char>(b)) != std::string::npos;
        const Code expected = in_table ? b : OPAQUE + b;
        EXPECT_EQ(to_internal(static_cast<unsigned char>(b)), expected) << "byte " << b;
        EXPECT_EQ(
            static_cast<unsigned char>(to_external(to_internal(static_cast<unsigned char>(b)))), b)
            << "byte " << b;
    }
}

// The codes the translator gives a meaning of its own (marks, character classes, token kinds,
// statement codes, built-in codes) must lie outside the codes of bytes, whatever the byte: this
// guards the constants of char_codes.h, token_kinds.h, statement_codes.h and builtin_codes.h,
// which the exact table check above does not look at. The classes and the kinds that are no
// single character also lie above every character of the table, so that no character is taken
// for one of them.
TEST(CharacterCodes, GraveAccentIsCode538976352AndNoByteHasTheCodeOfAMark) {
    EXPECT_EQ(to_internal('`'), 538976352);
    EXPECT_EQ(to_external(538976352), '`');
    const Code marks[] = {
        NEWLINE,      EOS,          EOF_CODE,           LETTER_CLASS,        DIGIT_CLASS,
        WORD_TOKEN,   NUMBER_TOKEN, LITERAL_OPEN_TOKEN, LITERAL_CLOSE_TOKEN, STMT_LABEL,
        STMT_LITERAL, DEFINE_CODE,  MDEFINE_CODE,       IFELSE_CODE,         INCR_CODE,
        SUBSTR_CODE,  ARITH_CODE,   IFDEF_CODE,         IFNOTDEF_CODE};
    for (Code mark : marks)
        for (int b = 0; b < 256; ++b)
            EXPECT_NE(to_internal(static_cast<unsigned char>(b)), mark) << "byte " << b;
    for (Code kind : {LETTER_CLASS, DIGIT_CLASS, WORD_TOKEN, NUMBER_TOKEN, LITERAL_OPEN_TOKEN,
                      LITERAL_CLOSE_TOKEN})
        for (Code c = 0; c < 256; ++c) EXPECT_NE(kind, c) << "code " << c;
}

// Every byte but the line ends, in every column of a record and between other bytes, reads as
// its code: lines are mapped many bytes at a time, and a single byte out of the table among
// table characters must still come out opaque, as must one after a line that had none.
TEST(CharacterCodes, EveryByteInEveryColumnReadsAsItsCode) {
    const std::string table =
        " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "!\"#$%&'()*+,-./:;<=>?@[\\]_{|}\b\t^~";
    std::string file;
    std::vector<Code> expected;
    for (int column = 1; column <= 80; ++column) {
        for (int b = 0; b < 256; ++b) {
            // Line ends end the record, and a blank in column 80 would be trimmed.
            if (b == '\n' || b == '\r' || (b == ' ' && column == 80)) continue;
            std::string line(80, 'x');
            line[static_cast<std::size_t>(column - 1)] = static_cast<char>(b);
            file += line + "\nxyz\n";
            const bool in_table = table.find(static_cast<char>(b)) != std::string::npos;
            expected.insert(expected.end(), static_cast<std::size_t>(column - 1), 'x');
            expected.push_back(in_table ? b : OPAQUE + b);
            expected.insert(expected.end(), static_cast<std::size_t>(80 - column), 'x');
            for (Code c : {Code{NEWLINE}, Code{'x'}, Code{'y'}, Code{'z'}, Code{NEWLINE}})
                expected.push_back(c);
        }
    }
    Rig rig(file);
    EXPECT_EQ(read_n(rig, expected.size()), expected);
}

// A record's bytes are mapped a stretch of 16 at a time, in vector instructions where the machine
// has them: both ways find the first line end among the first n bytes and give every byte before it
// the code of the table, for every byte value in every place, among letters, among bytes of every
// kind, and before a line end further on.
TEST(CharacterCodes, BothMappingsOfBytesToCodesAgree) {
    const std::string table =
        " 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "!\"#$%&'()*+,-./:;<=>?@[\\]_{|}\b\t^~";
    ASSERT_EQ(table.size(), 96u);
    auto code_of = [&](unsigned char b) {
        return table.find(static_cast<char>(b)) != std::string::npos ? Code{b} : OPAQUE + b;
    };
    for (int background = 0; background < 3; ++background) {
        std::string base(DEFAULT_LINE_COLUMNS, 'k');
        if (background == 1)  // every kind of byte but the line ends
            for (int i = 0; i < DEFAULT_LINE_COLUMNS; ++i) {
                const int b = (i * 53 + 7) % 256;
                base[static_cast<std::size_t>(i)] =
                    b == '\n' || b == '\r' ? '`' : static_cast<char>(b);
            }
        if (background == 2) base[DEFAULT_LINE_COLUMNS - 1] = '\n';
        for (int n = MAP_STRETCH; n <= DEFAULT_LINE_COLUMNS; n += MAP_STRETCH) {
            for (int b = 0; b < 256; ++b) {
                for (int p = 0; p < DEFAULT_LINE_COLUMNS; ++p) {
                    std::string bytes = base;
                    bytes[static_cast<std::size_t>(p)] = static_cast<char>(b);
                    int end = -1;
                    for (int i = 0; i < n && end < 0; ++i)
                        if (bytes[static_cast<std::size_t>(i)] == '\n' ||
                            bytes[static_cast<std::size_t>(i)] == '\r')
                            end = i;
                    Code plain[DEFAULT_LINE_COLUMNS], vector[DEFAULT_LINE_COLUMNS];
                    const int plain_end = map_to_line_end_plainly(bytes.data(), n, plain);
                    const int vector_end = map_to_line_end(bytes.data(), n, vector);
                    ASSERT_EQ(plain_end, end) << background << " " << n << " " << b << " " << p;
                    ASSERT_EQ(vector_end, end) << background << " " << n << " " << b << " " << p;
                    for (int i = 0; i < (end < 0 ? n : end); ++i) {
                        const Code expected = code_of(static_cast<unsigned char>(bytes[i]));
                        ASSERT_EQ(plain[i], expected)
                            << background << " " << n << " " << b << " " << p << " column " << i;
                        ASSERT_EQ(vector[i], expected)
                            << background << " " << n << " " << b << " " << p << " column " << i;
                    }
                }
            }
        }
    }
}

// ---- line input ----

struct LineCase {
    const char* what;
    std::string file;
    std::vector<Code> expected;  // the codes of successive next_char calls
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class LineInput : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineInput, YieldsTheCodesOfEachRecordThenNewline) {
    Rig rig(GetParam().file);
    rig.t->input().set_line_columns(COLUMNS);
    EXPECT_EQ(read_n(rig, GetParam().expected.size()), GetParam().expected);
}

const std::string X80(80, 'x');

INSTANTIATE_TEST_SUITE_P(
    Records, LineInput,
    ::testing::Values(
        LineCase{"EmptyLine", "\n", {NEWLINE, EOF_CODE}},
        LineCase{"BlanksOnly", "     \n", {NEWLINE, EOF_CODE}},
        LineCase{"TrailingBlanksTrimmed", "ab  \n", ascii("ab") + std::vector<Code>{NEWLINE}},
        LineCase{"TrailingTabKept", "ab\t\n", ascii("ab\t") + std::vector<Code>{NEWLINE}},
        LineCase{"BlanksAfterTrailingTabTrimmed", "ab\t  \n",
                 ascii("ab\t") + std::vector<Code>{NEWLINE}},
        LineCase{"LeadingBlanksKept", "  a\n", ascii("  a") + std::vector<Code>{NEWLINE}},
        LineCase{"CarriageReturnBeforeLineFeedDropped", "ab\r\ncd\r\n",
                 ascii("ab") + std::vector<Code>{NEWLINE} + ascii("cd") +
                     std::vector<Code>{NEWLINE, EOF_CODE}},
        LineCase{"CarriageReturnAloneEndsTheLine", "a\rb\n",
                 std::vector<Code>{'a', NEWLINE, 'b', NEWLINE}},
        LineCase{"LastLineWithoutLineFeedIsARecord", "ab\ncd",
                 ascii("ab") + std::vector<Code>{NEWLINE} + ascii("cd") +
                     std::vector<Code>{NEWLINE, EOF_CODE, EOF_CODE}},
        LineCase{"EmptyFileGivesEofAgainAndAgain", "", {EOF_CODE, EOF_CODE, EOF_CODE}},
        LineCase{"ColumnsAfter80Dropped", X80 + "0123456789\nz\n",
                 ascii(X80) + std::vector<Code>{NEWLINE, 'z', NEWLINE, EOF_CODE}},
        LineCase{"BlankInColumn80TrimmedAfterTheCut", std::string(79, 'x') + " yz\n",
                 ascii(std::string(79, 'x')) + std::vector<Code>{NEWLINE, EOF_CODE}},
        LineCase{"GraveAccentDelAndHighBytesAreOpaque", "a`\x7f\xc3\xa9\n",
                 std::vector<Code>{'a', OPAQUE + 96, OPAQUE + 127, OPAQUE + 0xC3, OPAQUE + 0xA9,
                                   NEWLINE}},
        LineCase{"BackspaceIsInTheTableOtherControlsAreNot", "\b\x01\n",
                 std::vector<Code>{8, OPAQUE + 1, NEWLINE}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(LineInput, AfterEofAFurtherRequestReadsNothingNew) {
    Rig rig("a\n");
    EXPECT_EQ(read_n(rig, 4), (std::vector<Code>{'a', NEWLINE, EOF_CODE, EOF_CODE}));
    EXPECT_EQ(rig.t->src().line_count(1), 1);
}

// ---- push-back ----

TEST(PushBack, TextIsReadAgainInItsOwnOrderBeforeTheRestOfTheLine) {
    Rig rig("ab\n");
    EXPECT_EQ(rig.t->input().next_char(INPUT_SLOT), 'a');
    rig.t->input().put_back_text(test::codes("xy").data());
    EXPECT_EQ(read_n(rig, 4), (std::vector<Code>{'x', 'y', 'b', NEWLINE}));
}

TEST(PushBack, SingleCodesComeBackLastPushedFirst) {
    Rig rig("a\n");
    rig.t->input().put_back_char('1');
    rig.t->input().put_back_char('2');
    rig.t->input().put_back_text(test::codes("").data());  // pushes nothing
    EXPECT_EQ(rig.t->input().pushback_count(), 2);
    EXPECT_EQ(read_n(rig, 4), (std::vector<Code>{'2', '1', 'a', NEWLINE}));
}

TEST(PushBack, CodesPutBackAfterEofAreReadBeforeEofAgain) {
    Rig rig("");
    EXPECT_EQ(rig.t->input().next_char(INPUT_SLOT), EOF_CODE);
    rig.t->input().put_back_char('q');
    EXPECT_EQ(read_n(rig, 2), (std::vector<Code>{'q', EOF_CODE}));
}

// A line is counted when its record is read: its line end belongs to it, and codes put back and
// read again (line ends among them) never move the count.
TEST(PushBack, CodesPutBackAndReadAgainNeverMoveTheCount) {
    Rig rig("a\nb\n");
    auto& in = rig.t->input();
    const SourceState& src = rig.t->src();
    EXPECT_EQ(src.line_count(1), 0);
    EXPECT_EQ(in.next_char(INPUT_SLOT), 'a');
    EXPECT_EQ(src.line_count(1), 1);
    EXPECT_EQ(in.next_char(INPUT_SLOT), NEWLINE);
    EXPECT_EQ(src.line_count(1), 1);
    in.put_back_char(NEWLINE);
    EXPECT_EQ(src.line_count(1), 1);
    EXPECT_EQ(in.next_char(INPUT_SLOT), NEWLINE);
    EXPECT_EQ(src.line_count(1), 1);
    EXPECT_EQ(in.next_char(INPUT_SLOT), 'b');
    EXPECT_EQ(src.line_count(1), 2);
    in.put_back_text(test::codes("x\ny\nz").data());
    EXPECT_EQ(src.line_count(1), 2);
    EXPECT_EQ(read_n(rig, 5), (std::vector<Code>{'x', NEWLINE, 'y', NEWLINE, 'z'}));
    EXPECT_EQ(src.line_count(1), 2);
    EXPECT_EQ(read_n(rig, 2), (std::vector<Code>{NEWLINE, EOF_CODE}));
    EXPECT_EQ(src.line_count(1), 2);
}

TEST(PushBack, SkipBlanksPassesBlanksAndTabsAndPutsTheNextCodeBack) {
    Rig rig(" \t  x\n\t\n");
    auto& in = rig.t->input();
    in.skip_blanks(INPUT_SLOT);
    EXPECT_EQ(in.pushback_count(), 1);
    EXPECT_EQ(read_n(rig, 2), (std::vector<Code>{'x', NEWLINE}));
    // A line end stops the skipping and is put back; the count is the line of the record read.
    in.skip_blanks(INPUT_SLOT);
    EXPECT_EQ(rig.t->src().line_count(1), 2);
    EXPECT_EQ(read_n(rig, 2), (std::vector<Code>{NEWLINE, EOF_CODE}));
    EXPECT_EQ(rig.t->src().line_count(1), 2);
}

TEST(PushBack, AFullStackHoldsItsCapacityOneMoreStopsTheRun) {
    Rig rig("a\n");
    auto& in = rig.t->input();
    for (int i = 0; i < PUSHBACK_CAPACITY - 1; ++i) in.put_back_char('0' + i % 10);
    in.put_back_char('#');
    EXPECT_EQ(in.pushback_count(), PUSHBACK_CAPACITY);
    EXPECT_EQ(rig.output(), "");
    EXPECT_THROW(in.put_back_char('Z'), RunStopped);
    EXPECT_EQ(rig.output(), "error at line 1: TOO MANY CHARACTERS PUSHED BACK.\n");
    // The code past the capacity was not stored.
    EXPECT_EQ(in.pushback_count(), PUSHBACK_CAPACITY);
    EXPECT_EQ(in.next_char(INPUT_SLOT), '#');
}

TEST(PushBack, TextThatDoesNotFitStopsTheRun) {
    Rig fits("a\n");
    for (int i = 0; i < PUSHBACK_CAPACITY - 3; ++i) fits.t->input().put_back_char('.');
    fits.t->input().put_back_text(test::codes("abc").data());
    EXPECT_EQ(fits.t->input().pushback_count(), PUSHBACK_CAPACITY);
    EXPECT_EQ(fits.output(), "");

    Rig rig("a\n");
    auto& in = rig.t->input();
    for (int i = 0; i < PUSHBACK_CAPACITY - 2; ++i) in.put_back_char('.');
    EXPECT_THROW(in.put_back_text(test::codes("abc").data()), RunStopped);
    EXPECT_EQ(rig.output(), "error at line 1: TOO MANY CHARACTERS PUSHED BACK.\n");
}

// A body of 64 argument references (and one letter more), called with the 4096 codes of +a+a...+a
// as its argument: the expansion is pushed back at once, with nothing else pending, and fills the
// stack exactly (one code more stops the run). The definition stands on one long line.
constexpr int REFERENCES = 64;
static_assert(REFERENCES * 4096 == PUSHBACK_CAPACITY, "the expansion fills the stack");
Translation translate_long_lines(const std::string& source) {
    MemoryFileSlots files;
    files.files["in.r"] = source;
    Settings settings = test::run_settings();
    settings.line_columns = MAX_LINE_COLUMNS;
    return test::translate_with(settings, files);
}
std::string references(const char* tail) {
    std::string body;
    for (int i = 0; i < REFERENCES; ++i) body += "$1";
    return "define(x," +
           [] {
               std::string a;
               for (int i = 0; i < 2048; ++i) a += "+a";
               return a;
           }() +
           ")\ndefine(q," + body + tail + ")\n";
}

TEST(PushBack, MacroExpansionThatFillsTheStackIsRead) {
    auto r = translate_long_lines(references("") + "q(x)\n");
    EXPECT_EQ(r.status, 0);
    std::string text;
    for (int i = 0; i < PUSHBACK_CAPACITY / 2; ++i) text += "+A";
    std::string expected = "      " + text.substr(0, 66) + "\n";
    for (std::size_t at = 66; at < text.size(); at += 66)
        expected += "     *" + text.substr(at, 66) + "\n";
    EXPECT_EQ(r.output, expected);
}

TEST(PushBack, MacroExpansionOneCodeLongerStopsTheRunKeepingEarlierOutput) {
    auto r = translate_long_lines("a = 1\n" + references("z") + "q(x)\nb = 2\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output,
              lines({"      A = 1", "error at line 4: TOO MANY CHARACTERS PUSHED BACK."}));
    EXPECT_EQ(r.console, "");
}

// ---- records through a whole translation ----

TEST(LineInput, CrLfAndMissingFinalLineFeedTranslateLikeLineFeeds) {
    const std::string expected = lines({"      X = 1", "      Y = 2"});
    EXPECT_EQ(translate("x = 1\ny = 2\n").output, expected);
    EXPECT_EQ(translate("x = 1\r\ny = 2\r\n").output, expected);
    EXPECT_EQ(translate("x = 1\ny = 2").output, expected);
    EXPECT_EQ(translate("x = 1\r\ny = 2").output, expected);
}

TEST(LineInput, TrailingBlanksOfALiteralLineAreTrimmedATrailingTabIsKept) {
    EXPECT_EQ(translate("%  a b   \n").output, lines({"  a b"}));
    EXPECT_EQ(translate("%  a b\t\n").output, lines({"  a b\t"}));
}

TEST(LineInput, GraveAccentAndBytesAbove127PassThroughUnchanged) {
    // In a literal line: copied as they stand.
    EXPECT_EQ(translate("%      x = 'a`b' \xc3\xa9\n").output, lines({"      x = 'a`b' \xc3\xa9"}));
    // Inside quotes of an ordinary statement: part of the Hollerith constant, one byte each.
    EXPECT_EQ(translate("x = 'a`\xc3\xa9'\n").output, lines({"      X = 4Ha`\xc3\xa9"}));
    // Outside quotes: neither upper-cased nor dropped.
    EXPECT_EQ(translate("call f(a`b, \xe9)\n").output, lines({"      CALL F(A`B, \xe9)"}));
}

// ---- record reading by the file slots ----

std::vector<std::string> read_all(FileSlots& files, int slot) {
    std::vector<std::string> records;
    char buf[COLUMNS];
    int length = -1;
    for (;;) {
        ReadStatus st = files.read_record(slot, buf, COLUMNS, length);
        if (st == ReadStatus::END) break;
        if (st == ReadStatus::ERROR) {
            records.push_back("<error>");
            break;
        }
        records.emplace_back(buf, static_cast<std::size_t>(length));
    }
    // The end stays the end.
    if (files.read_record(slot, buf, COLUMNS, length) != ReadStatus::END)
        records.push_back("<no end>");
    return records;
}

struct RecordCase {
    const char* what;
    std::string content;
    std::vector<std::string> records;
};
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.what;
}

class RecordReading : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordReading, DiskFilesSplitIntoRecords) {
    TempDir dir;
    const std::string name = dir.write("f.txt", GetParam().content);
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    DiskFileSlots& files = *disk;
    ASSERT_TRUE(files.open_read(INPUT_SLOT, name));
    EXPECT_EQ(read_all(files, INPUT_SLOT), GetParam().records);
    EXPECT_TRUE(files.close(INPUT_SLOT));
}

// The memory layer with the disk layer's buffer size, and with buffers so small that records and
// CR LF pairs are split between them.
TEST_P(RecordReading, MemoryFilesSplitIntoTheSameRecords) {
    for (std::size_t size :
         {DiskFileSlots::BUFFER_SIZE, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        SCOPED_TRACE(size);
        MemoryFileSlots files;
        files.buffer_size = size;
        files.files["f"] = GetParam().content;
        ASSERT_TRUE(files.open_read(INPUT_SLOT, "f"));
        EXPECT_EQ(read_all(files, INPUT_SLOT), GetParam().records);
    }
}

const std::string A65530(65530, 'a');  // with its line feed, it ends 5 bytes before 64 KiB

INSTANTIATE_TEST_SUITE_P(
    Files, RecordReading,
    ::testing::Values(
        RecordCase{"CrLf", "ab\r\ncd\r\n", {"ab", "cd"}}, RecordCase{"CrLfOnly", "\r\n", {""}},
        RecordCase{"LoneCarriageReturnEndsARecord", "a\rb\n", {"a", "b"}},
        RecordCase{"CarriageReturnsOnly", "ab\rcd\r", {"ab", "cd"}},
        RecordCase{"MixedLineEnds", "a\r\nb\nc\rd\r\r\ne", {"a", "b", "c", "d", "", "e"}},
        RecordCase{"MissingFinalLineFeed", "ab\ncd", {"ab", "cd"}}, RecordCase{"EmptyFile", "", {}},
        RecordCase{"OneEmptyLine", "\n", {""}}, RecordCase{"Exactly80", X80 + "\n", {X80}},
        RecordCase{"LongerThan80CutAndRestDropped", X80 + "0123456789\nnext\n", {X80, "next"}},
        RecordCase{
            "LongerThanTheBuffer", std::string(70000, 'y') + "\nz\n", {std::string(80, 'y'), "z"}},
        RecordCase{
            "LongerThanTheBufferWithoutLineFeed", std::string(70000, 'y'), {std::string(80, 'y')}},
        RecordCase{"LineFeedIsTheLastByteOfTheBuffer",
                   std::string(65535, 'a') + "\nb\n",
                   {std::string(80, 'a'), "b"}},
        RecordCase{"RecordAcrossTheBufferBoundary",
                   A65530 + "\n0123456789\n",
                   {std::string(80, 'a'), "0123456789"}},
        RecordCase{"CarriageReturnEndsOneBufferLineFeedStartsTheNext",
                   A65530 + "\nbcde\r\nf",
                   {std::string(80, 'a'), "bcde", "f"}},
        // The line feed of the last CR LF pair is all that the next buffer reads: no record.
        RecordCase{"CarriageReturnEndsOneBufferItsLineFeedEndsTheFile",
                   std::string(65533, 'a') + "\nb\r\n",
                   {std::string(80, 'a'), "b"}},
        RecordCase{"LoneCarriageReturnEndsOneBuffer",
                   A65530 + "\nbcde\rf\n",
                   {std::string(80, 'a'), "bcde", "f"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DiskFileSlots, OpeningAMissingFileFailsWithTheSystemReason) {
    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    DiskFileSlots& files = *disk;
    EXPECT_FALSE(files.open_read(INPUT_SLOT, dir.path + "/missing.r"));
    EXPECT_EQ(files.error_text(INPUT_SLOT), std::strerror(ENOENT));
    EXPECT_EQ(files.slot_name(INPUT_SLOT), dir.path + "/missing.r");
}

TEST(DiskFileSlots, WritingReplacesAnExistingFileRecordByRecord) {
    TempDir dir;
    const std::string name = dir.write("out.f", "old contents that are longer than the new ones\n");
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    DiskFileSlots& files = *disk;
    ASSERT_TRUE(files.open_write(OUTPUT_SLOT, name));
    EXPECT_TRUE(files.write_record(OUTPUT_SLOT, "abc", 3));
    EXPECT_TRUE(files.write_record(OUTPUT_SLOT, "", 0));
    EXPECT_TRUE(files.write_record(OUTPUT_SLOT, "xyz", 3));
    EXPECT_TRUE(files.close(OUTPUT_SLOT));
    EXPECT_EQ(dir.read("out.f"), "abc\n\nxyz\n");
}

TEST(DiskFileSlots, OutputLargerThanTheBufferArrivesWhole) {
    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    DiskFileSlots& files = *disk;
    ASSERT_TRUE(files.open_write(OUTPUT_SLOT, dir.path + "/big.f"));
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        std::string rec(79, static_cast<char>('a' + i % 26));
        rec[0] = static_cast<char>('0' + i % 10);
        ASSERT_TRUE(files.write_record(OUTPUT_SLOT, rec.data(), static_cast<int>(rec.size())));
        expected += rec + "\n";
    }
    EXPECT_TRUE(files.close(OUTPUT_SLOT));
    EXPECT_EQ(dir.read("big.f"), expected);
}

TEST(DiskFileSlots, CannotCreateAFileInAMissingDirectory) {
    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    DiskFileSlots& files = *disk;
    EXPECT_FALSE(files.open_write(OUTPUT_SLOT, dir.path + "/no/such/out.f"));
    EXPECT_EQ(files.error_text(OUTPUT_SLOT), std::strerror(ENOENT));
}

// Reading back the file being written would never end: both layers refuse to open it for
// reading, the disk layer also under another name for the same file.
TEST(FileSlots, AFileBeingWrittenCannotBeOpenedForReading) {
    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    ASSERT_TRUE(disk->open_write(OUTPUT_SLOT, dir.path + "/out.f"));
    EXPECT_FALSE(disk->open_read(FIRST_NESTED_SLOT, dir.path + "/out.f"));
    EXPECT_FALSE(disk->open_read(FIRST_NESTED_SLOT, dir.path + "/./out.f"));
    EXPECT_TRUE(disk->close(OUTPUT_SLOT));
    EXPECT_TRUE(disk->open_read(FIRST_NESTED_SLOT, dir.path + "/out.f"));

    MemoryFileSlots memory;
    ASSERT_TRUE(memory.open_write(OUTPUT_SLOT, "out.f"));
    EXPECT_FALSE(memory.open_read(FIRST_NESTED_SLOT, "out.f"));
    EXPECT_EQ(memory.error_text(FIRST_NESTED_SLOT), std::strerror(EBUSY));
    EXPECT_TRUE(memory.close(OUTPUT_SLOT));
    EXPECT_TRUE(memory.open_read(FIRST_NESTED_SLOT, "out.f"));
}

// ---- records split from the bytes a slot holds ----

// Most records are split and mapped straight from the bytes a file slot holds; the first of each
// buffer, one that runs on past the bytes held, one longer than 80 columns and a carriage return
// that ends the bytes held go through read_record. Either way the codes are the same, from disk
// and from memory. Each case is followed by more than 80 bytes, so that its records lie among the
// bytes held in memory too.

// The codes next_char hands out for the whole file: EOF ends them.
std::vector<Code> all_codes(FileSlots& files, const std::string& name, int columns = COLUMNS) {
    auto tp = std::make_unique<Translator>(files, "");
    Translator& t = *tp;
    t.input().set_line_columns(columns);
    EXPECT_TRUE(files.open_read(INPUT_SLOT, name));
    t.src().start_source(INPUT_SLOT);
    std::vector<Code> codes;
    for (std::size_t i = 0; i < (std::size_t{1} << 21); ++i) {
        codes.push_back(t.input().next_char(INPUT_SLOT));
        if (codes.back() == EOF_CODE) break;
    }
    files.close(INPUT_SLOT);
    return codes;
}

struct HeldCase {
    const char* what;
    std::string content;         // the TAIL follows
    std::vector<Code> expected;  // before the codes of the TAIL
};
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.what;
}

const std::string TAIL = std::string(50, 't') + "\n" + std::string(50, 'u') + "\n";
const std::vector<Code> TAIL_CODES = ascii(std::string(50, 't')) + std::vector<Code>{NEWLINE} +
                                     ascii(std::string(50, 'u')) +
                                     std::vector<Code>{NEWLINE, EOF_CODE};

// The codes of lines of text from the table: each line's bytes, then NEWLINE.
std::vector<Code> lines_of(const std::vector<std::string>& texts) {
    std::vector<Code> v;
    for (const std::string& t : texts) v = v + ascii(t) + std::vector<Code>{NEWLINE};
    return v;
}

// `count` lines of 63 bytes and a line feed: 1024 of them fill a buffer of 64 KiB.
std::string filler(int count) {
    std::string f;
    for (int i = 0; i < count; ++i) f += std::string(63, static_cast<char>('a' + i % 26)) + "\n";
    return f;
}
std::vector<std::string> filler_lines(int count) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i) v.emplace_back(63, static_cast<char>('a' + i % 26));
    return v;
}

// Lines of every length from 0 to 80, each of one letter: every position of the line end in its
// stretch of 16 bytes.
HeldCase every_length() {
    HeldCase c{"RecordsOfEveryLength", "", {}};
    std::vector<std::string> texts;
    for (int n = 0; n <= 80; ++n) texts.emplace_back(n, static_cast<char>('a' + n % 26));
    for (const std::string& t : texts) c.content += t + "\n";
    c.expected = lines_of(texts);
    return c;
}

// The same with CR LF, a carriage return alone, trailing blanks and a tab before the line end.
HeldCase every_length_other_ends() {
    HeldCase c{"RecordsOfEveryLengthOtherLineEnds", "", {}};
    for (int n = 0; n <= 80; ++n) {
        std::string t(n, 'x');
        if (n % 4 == 1) t[n - 1] = ' ';   // trimmed
        if (n % 4 == 2) t[n - 1] = '\t';  // kept, and its stretch mapped byte by byte
        c.content += t + (n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\r" : "\n");
        if (n % 4 == 1) t.pop_back();
        c.expected = c.expected + ascii(t) + std::vector<Code>{NEWLINE};
    }
    return c;
}

class RecordsFromHeldBytes : public ::testing::TestWithParam<HeldCase> {};

TEST_P(RecordsFromHeldBytes, FromDisk) {
    TempDir dir;
    const std::string name = dir.write("f.r", GetParam().content + TAIL);
    auto disk = std::make_unique<DiskFileSlots>();  // large buffers: kept off the stack
    EXPECT_EQ(all_codes(*disk, name), GetParam().expected + TAIL_CODES);
}

TEST_P(RecordsFromHeldBytes, FromMemory) {
    MemoryFileSlots files;
    files.files["f.r"] = GetParam().content + TAIL;
    EXPECT_EQ(all_codes(files, "f.r"), GetParam().expected + TAIL_CODES);
}

// At the default of 132 columns, which is no whole number of stretches of 16, and at the longest
// line length: lines of every length around the last column, each of one letter, keep their
// first columns, from memory and from disk.
TEST(RecordsFromHeldBytes, LinesAroundTheLastColumnOfOtherLineLengths) {
    for (int columns : {DEFAULT_LINE_COLUMNS, MAX_LINE_COLUMNS}) {
        std::string content;
        std::vector<std::string> kept;
        for (int n = columns - 20; n <= columns + 20; ++n) {
            content +=
                std::string(static_cast<std::size_t>(n), static_cast<char>('a' + n % 26)) + "\n";
            kept.emplace_back(static_cast<std::size_t>(n < columns ? n : columns),
                              static_cast<char>('a' + n % 26));
        }
        const std::vector<Code> expected = lines_of(kept) + TAIL_CODES;
        MemoryFileSlots memory;
        memory.files["f.r"] = content + TAIL;
        EXPECT_EQ(all_codes(memory, "f.r", columns), expected) << columns;
        TempDir dir;
        const std::string name = dir.write("f.r", content + TAIL);
        auto disk = std::make_unique<DiskFileSlots>();
        EXPECT_EQ(all_codes(*disk, name, columns), expected) << columns;
    }
}

// A last line without a line end, and one after a carriage return that ends the file. The
// last one is 80 columns long, after a full buffer whose byte after them was a line feed.
TEST(RecordsFromHeldBytes, LastLineWithoutLineEnd) {
    const std::vector<Code> tail_ab =
        lines_of({std::string(50, 't'), std::string(50, 'u'), "ab"}) + std::vector<Code>{EOF_CODE};
    const struct {
        std::string content;
        std::vector<Code> expected;
    } cases[] = {
        {TAIL + "ab", tail_ab},
        {TAIL + "ab\r", tail_ab},
        {filler(1024) + std::string(46, 'n') + "\n" + X80,
         lines_of(filler_lines(1024)) + lines_of({std::string(46, 'n'), X80}) +
             std::vector<Code>{EOF_CODE}},
    };
    for (const auto& c : cases) {
        MemoryFileSlots files;
        files.files["f.r"] = c.content;
        EXPECT_EQ(all_codes(files, "f.r"), c.expected);
        TempDir dir;
        auto disk = std::make_unique<DiskFileSlots>();
        EXPECT_EQ(all_codes(*disk, dir.write("f.r", c.content)), c.expected);
    }
}

// The bytes a slot holds belong to the file open on it: a slot closed in the middle of a file and
// opened on another gives the records of the other, as does one opened for writing none, whether
// the other file is shorter or longer than the bytes left of the first.
TEST(RecordsFromHeldBytes, ASlotReopenedHoldsOnlyTheBytesOfItsNewFile) {
    const std::string first = "first\n" + TAIL + TAIL;
    const struct {
        std::string second;
        std::vector<Code> expected;
    } cases[] = {
        {"gh\nij\n", lines_of({"gh", "ij"}) + std::vector<Code>{EOF_CODE}},
        {std::string(90, 'z') + "\n" + TAIL, lines_of({std::string(80, 'z')}) + TAIL_CODES},
    };
    auto read_after_reopening = [&](FileSlots& files, const std::string& one,
                                    const std::string& two) {
        auto tp = std::make_unique<Translator>(files, "");
        Translator& t = *tp;
        t.input().set_line_columns(COLUMNS);
        t.src().start_source(INPUT_SLOT);
        EXPECT_TRUE(files.open_read(INPUT_SLOT, one));
        std::vector<Code> codes;
        for (int i = 0; i < 57; ++i) codes.push_back(t.input().next_char(INPUT_SLOT));
        EXPECT_EQ(codes, lines_of({"first", std::string(50, 't')}));  // the lines used up
        EXPECT_TRUE(files.close(INPUT_SLOT));
        EXPECT_EQ(files.buffered(INPUT_SLOT), "");
        EXPECT_TRUE(files.open_write(INPUT_SLOT, one + ".out"));
        EXPECT_EQ(files.buffered(INPUT_SLOT), "");
        EXPECT_TRUE(files.close(INPUT_SLOT));
        t.input().reset_pushback();
        EXPECT_TRUE(files.open_read(INPUT_SLOT, two));
        codes.clear();
        while (codes.empty() || codes.back() != EOF_CODE) {
            codes.push_back(t.input().next_char(INPUT_SLOT));
            if (codes.size() > 1000) break;
        }
        return codes;
    };
    for (const auto& c : cases) {
        MemoryFileSlots memory;
        memory.files["one.r"] = first;
        memory.files["two.r"] = c.second;
        EXPECT_EQ(read_after_reopening(memory, "one.r", "two.r"), c.expected);
        TempDir dir;
        auto disk = std::make_unique<DiskFileSlots>();
        const std::string one = dir.write("one.r", first), two = dir.write("two.r", c.second);
        EXPECT_EQ(read_after_reopening(*disk, one, two), c.expected);
    }
}

// A file of memory being written while it is read is read as it is now, record by record.
TEST(FileSlots, AMemoryFileWrittenWhileItIsReadIsReadAsItIsNow) {
    MemoryFileSlots files;
    files.files["f"] = "ab\ncd\n";
    ASSERT_TRUE(files.open_read(INPUT_SLOT, "f"));
    char buf[COLUMNS];
    int length = 0;
    ASSERT_EQ(files.read_record(INPUT_SLOT, buf, COLUMNS, length), ReadStatus::RECORD);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(length)), "ab");
    EXPECT_EQ(files.buffered(INPUT_SLOT), "cd\n");
    ASSERT_TRUE(files.open_write(OUTPUT_SLOT, "f"));
    EXPECT_EQ(files.buffered(INPUT_SLOT), "");
    for (const char* record : {"0123", "456789"})
        ASSERT_TRUE(files.write_record(OUTPUT_SLOT, record, static_cast<int>(std::strlen(record))));
    EXPECT_EQ(files.buffered(INPUT_SLOT), "");
    EXPECT_EQ(read_all(files, INPUT_SLOT), (std::vector<std::string>{"3", "456789"}));
    EXPECT_TRUE(files.close(OUTPUT_SLOT));
}

// A record held whole past column 80 is warned about when a dropped byte is no blank, and only
// then, whichever way it was read.
TEST(RecordsFromHeldBytes, CharactersAfterColumn80AreWarnedAbout) {
    const std::string source = "x = 1" + std::string(75, ' ') + " \n" + "y = 2" +
                               std::string(75, ' ') + "z\n" + "w = 3" + std::string(75, ' ') +
                               "\t\n" + TAIL;
    const std::string expected =
        lines({"      X = 1", "      Y = 2", "      W = 3", "      " + std::string(50, 'T'),
               "      " + std::string(50, 'U')});
    MemoryFileSlots memory;
    memory.files["main.r"] = source;
    Settings settings;
    settings.input = "main.r";
    settings.output = "out.f";
    settings.line_columns = COLUMNS;
    settings.show_caret = false;
    std::ostringstream err;
    EXPECT_EQ(run(settings, memory, err), 0);
    EXPECT_EQ(err.str(), lines({"main.r:2:81: warning: characters after column 80 are ignored",
                                "main.r:3:81: warning: characters after column 80 are ignored"}));

    TempDir dir;
    auto disk = std::make_unique<DiskFileSlots>();
    settings.input = dir.write("main.r", source);
    settings.output = dir.path + "/out.f";
    std::ostringstream disk_err;
    EXPECT_EQ(run(settings, *disk, disk_err), 0);
    EXPECT_EQ(disk_err.str(),
              lines({settings.input + ":2:81: warning: characters after column 80 are ignored",
                     settings.input + ":3:81: warning: characters after column 80 are ignored"}));
    EXPECT_EQ(dir.read("out.f"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsFromHeldBytes,
    ::testing::Values(
        every_length(), every_length_other_ends(),
        HeldCase{"Exactly80ColumnsThenMore", X80 + "\nab\n", lines_of({X80, "ab"})},
        HeldCase{"Exactly80ColumnsEndedByCrLf", X80 + "\r\nab\r\n", lines_of({X80, "ab"})},
        HeldCase{"BlankInColumn81Dropped", X80 + " \nab\n", lines_of({X80, "ab"})},
        HeldCase{"LetterInColumn81Dropped", X80 + "y\nab\n", lines_of({X80, "ab"})},
        HeldCase{"CarriageReturnInColumn81", X80 + "\rab\n", lines_of({X80, "ab"})},
        HeldCase{"BlanksIn80ColumnsTrimmedThenDropped", "ab" + std::string(90, ' ') + "\ncd\n",
                 lines_of({"ab", "cd"})},
        HeldCase{"OpaqueBytesBeforeTheLineEnd", "a`\x7f\xc3\n\x01\n",
                 std::vector<Code>{'a', OPAQUE + 96, OPAQUE + 127, OPAQUE + 0xC3, NEWLINE,
                                   OPAQUE + 1, NEWLINE}},
        HeldCase{"OpaqueByteInTheStretchAfterTheLineEnd", "abc\n\x80\x80\n",
                 std::vector<Code>{'a', 'b', 'c', NEWLINE, OPAQUE + 0x80, OPAQUE + 0x80, NEWLINE}},
        HeldCase{"TabThenLineEndInOneStretchOfOtherBytes", "\ta\tb\r\n\t\n",
                 std::vector<Code>{TAB, 'a', TAB, 'b', NEWLINE, TAB, NEWLINE}},
        HeldCase{"RecordAcrossTheBufferEnd", filler(1023) + std::string(100, 'k') + "\nm\n",
                 lines_of(filler_lines(1023)) + lines_of({std::string(80, 'k'), "m"})},
        HeldCase{"LineFeedIsTheLastByteOfTheBuffer", filler(1024) + "m\n",
                 lines_of(filler_lines(1024)) + lines_of({"m"})},
        HeldCase{"Column81IsTheFirstByteOfTheNextBuffer",
                 filler(1022) + std::string(47, 'g') + "\n" + X80 + "\nm\n",
                 lines_of(filler_lines(1022)) + lines_of({std::string(47, 'g'), X80, "m"})},
        HeldCase{"CarriageReturnEndsTheBufferLineFeedBeginsTheNext",
                 filler(1023) + std::string(63, 'b') + "\r\nm\n",
                 lines_of(filler_lines(1023)) + lines_of({std::string(63, 'b'), "m"})},
        HeldCase{"CarriageReturnEndsTheBufferTextBeginsTheNext",
                 filler(1023) + std::string(63, 'b') + "\rm\n",
                 lines_of(filler_lines(1023)) + lines_of({std::string(63, 'b'), "m"})},
        HeldCase{"Column81IsACarriageReturnEndingTheBuffer",
                 filler(1022) + std::string(46, 'g') + "\n" + X80 + "\r\nm\n",
                 lines_of(filler_lines(1022)) + lines_of({std::string(46, 'g'), X80, "m"})},
        HeldCase{"EightyColumnsAcrossTheBufferEnd",
                 filler(1023) + std::string(24, 'g') + "\n" + X80 + "\nm\n",
                 lines_of(filler_lines(1023)) + lines_of({std::string(24, 'g'), X80, "m"})}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
// The end of a file that read_next_line met belongs to that file's slot: the next read of another
// slot reads that slot's own record.
TEST(CharInput, EndMetAheadBelongsToItsSlot) {
    MemoryFileSlots extra;
    extra.files["b"] = "b\n";
    Rig rig("", std::move(extra));
    CharInput& in = rig.t->input();
    ASSERT_TRUE(rig.files.open_read(FIRST_NESTED_SLOT, "b"));
    EXPECT_FALSE(in.read_next_line(INPUT_SLOT));
    EXPECT_EQ(in.next_char(FIRST_NESTED_SLOT), 'b');
    EXPECT_EQ(in.next_char(FIRST_NESTED_SLOT), NEWLINE);
    EXPECT_EQ(in.next_char(INPUT_SLOT), EOF_CODE);
}

}  // namespace pp
