// JSON text: escapes, UTF-8 checks and URI references.
#include "report/json_writer.h"

#include <cstdint>
#include <ostream>

#include "base/numbers.h"

namespace pp {

namespace {

// What a byte is in a JSON string: how it is written, or, for a byte from 0x80 on, how many
// bytes the UTF-8 sequence it begins has and what the second byte may be.
enum ByteKind : std::uint8_t {
    AS_IS,    // written as it is
    CONTROL,  // \u00XX
    SHORT,    // \" \\ \b \f \n \r \t
    BAD,      // begins no sequence: U+FFFD
    LEAD_2,   // C2-DF, then 80-BF
    LEAD_E0,  // E0, then A0-BF, 80-BF
    LEAD_3,   // E1-EC and EE-EF, then 80-BF twice
    LEAD_ED,  // ED, then 80-9F (no surrogates), 80-BF
    LEAD_F0,  // F0, then 90-BF, 80-BF twice
    LEAD_4,   // F1-F3, then 80-BF three times
    LEAD_F4,  // F4, then 80-8F (nothing past U+10FFFF), 80-BF twice
};

constexpr std::array<ByteKind, 256> byte_kinds() {
    std::array<ByteKind, 256> k{};
    for (int b = 0; b < 0x20; ++b) k[b] = CONTROL;
    for (int b : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) k[b] = SHORT;
    for (int b = 0x80; b < 0xC2; ++b) k[b] = BAD;  // continuation bytes and overlong leads
    for (int b = 0xC2; b < 0xE0; ++b) k[b] = LEAD_2;
    k[0xE0] = LEAD_E0;
    for (int b = 0xE1; b < 0xF0; ++b) k[b] = LEAD_3;
    k[0xED] = LEAD_ED;
    k[0xF0] = LEAD_F0;
    for (int b = 0xF1; b < 0xF4; ++b) k[b] = LEAD_4;
    k[0xF4] = LEAD_F4;
    for (int b = 0xF5; b < 0x100; ++b) k[b] = BAD;
    return k;
}
constexpr std::array<ByteKind, 256> BYTE_KINDS = byte_kinds();

// The letter after the backslash of a short escape, by byte.
constexpr std::array<char, 128> short_escapes() {
    std::array<char, 128> e{};
    e['"'] = '"';
    e['\\'] = '\\';
    e['\b'] = 'b';
    e['\f'] = 'f';
    e['\n'] = 'n';
    e['\r'] = 'r';
    e['\t'] = 't';
    return e;
}
constexpr std::array<char, 128> SHORT_ESCAPES = short_escapes();

// Bytes a URI path keeps as they are: the unreserved characters and the separator.
constexpr std::array<bool, 256> uri_plain() {
    std::array<bool, 256> p{};
    for (int b = 'A'; b <= 'Z'; ++b) p[b] = true;
    for (int b = 'a'; b <= 'z'; ++b) p[b] = true;
    for (int b = '0'; b <= '9'; ++b) p[b] = true;
    for (int b : {'-', '.', '_', '~', '/'}) p[b] = true;
    return p;
}
constexpr std::array<bool, 256> URI_PLAIN = uri_plain();

constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

bool in_range(std::string_view text, std::size_t at, unsigned low, unsigned high) {
    if (at >= text.size()) return false;
    unsigned b = static_cast<unsigned char>(text[at]);
    return b >= low && b <= high;
}

// The sequences a lead byte begins, by its kind from LEAD_2 on: the number of bytes and the range
// of the second one (each further byte is from 80 to BF).
struct Sequence {
    std::size_t length;
    unsigned low, high;
};
constexpr Sequence SEQUENCES[] = {
    {2, 0x80, 0xBF}, {3, 0xA0, 0xBF}, {3, 0x80, 0xBF}, {3, 0x80, 0x9F},
    {4, 0x90, 0xBF}, {4, 0x80, 0xBF}, {4, 0x80, 0x8F},
};

// The length of the well-formed UTF-8 sequence that starts at text[at] with a lead byte of kind
// `kind`, or 0 when the bytes after it do not complete one.
std::size_t sequence_length(std::string_view text, std::size_t at, ByteKind kind) {
    const Sequence& s = SEQUENCES[kind - LEAD_2];
    if (!in_range(text, at + 1, s.low, s.high)) return 0;
    for (std::size_t i = 2; i < s.length; ++i)
        if (!in_range(text, at + i, 0x80, 0xBF)) return 0;
    return s.length;
}

}  // namespace

void JsonWriter::drain() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(length_));
    length_ = 0;
}

void JsonWriter::flush() {
    drain();
    out_.flush();
}

void JsonWriter::raw(std::string_view text) {
    for (char c : text) put(c);
}

void JsonWriter::number(long n) {
    char digits[NUMBER_TEXT_CAPACITY];
    int count = number_text(n, digits);
    raw(std::string_view(digits, static_cast<std::size_t>(count)));
}

void JsonWriter::string(std::string_view text) {
    put('"');
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const ByteKind kind = BYTE_KINDS[b];
        switch (kind) {
            case AS_IS:
                put(static_cast<char>(b));
                ++i;
                break;
            case SHORT:
                put('\\');
                put(SHORT_ESCAPES[b]);
                ++i;
                break;
            case CONTROL:
                raw("\\u00");
                put(HEX_DIGITS[b >> 4]);
                put(HEX_DIGITS[b & 0xF]);
                ++i;
                break;
            case BAD:
                raw("\\ufffd");
                ++i;
                break;
            default: {
                const std::size_t length = sequence_length(text, i, kind);
                if (length == 0) {
                    raw("\\ufffd");
                    ++i;
                    break;
                }
                for (std::size_t j = 0; j < length; ++j) put(text[i + j]);
                i += length;
            }
        }
    }
    put('"');
}

void JsonWriter::uri(std::string_view path) {
    put('"');
    if (!path.empty() && path[0] == '/') raw("file://");
    for (char c : path) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (URI_PLAIN[b]) {
            put(c);
            continue;
        }
        put('%');
        put(HEX_DIGITS[b >> 4]);
        put(HEX_DIGITS[b & 0xF]);
    }
    put('"');
}

}  // namespace pp
