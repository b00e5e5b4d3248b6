// Record output: one write per finished line.
#include "files/record_writer.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "base/run_stopped.h"
#include "files/slot_numbers.h"

namespace pp {

namespace {

// The file layer keeps the reason; the driver reports it once, when it closes the output.
[[noreturn]] void stop_on_write_failure() {
    throw RunStopped{"", true};
}

// KEEP[k]: a stretch of bytes whose first k are all ones, to keep the first k bytes of one.
constexpr std::array<std::array<unsigned char, NARROW_STRETCH>, NARROW_STRETCH + 1> make_keep() {
    std::array<std::array<unsigned char, NARROW_STRETCH>, NARROW_STRETCH + 1> t{};
    for (std::size_t k = 0; k < t.size(); ++k)
        for (std::size_t j = 0; j < k; ++j) t[k][j] = 0xFF;
    return t;
}
constexpr auto KEEP = make_keep();

}  // namespace

bool narrow_codes_plainly(const Code* s, int n, char* out) {
    std::uint64_t line_feeds = 0;
    for (int i = 0; i < n; i += NARROW_STRETCH) {
        char bytes[NARROW_STRETCH];
        for (int j = 0; j < NARROW_STRETCH; ++j) bytes[j] = to_external(s[i + j]);
        std::memcpy(out + i, bytes, NARROW_STRETCH);
        // All ones at the line feeds among the first n - i bytes, the bytes of the line.
        const auto& keep =
            KEEP[static_cast<std::size_t>(n - i < NARROW_STRETCH ? n - i : NARROW_STRETCH)];
        unsigned char hits[NARROW_STRETCH];
        for (std::size_t j = 0; j < NARROW_STRETCH; ++j)
            hits[j] = (bytes[j] == '\n' ? 0xFF : 0) & keep[j];
        std::uint64_t low, high;
        std::memcpy(&low, hits, sizeof low);
        std::memcpy(&high, hits + sizeof low, sizeof high);
        line_feeds |= low | high;
    }
    return line_feeds != 0;
}

bool narrow_codes(const Code* s, int n, char* out) {
    return n > 0 && narrow_stretches(s, n, out);
}

// A line that starts an empty record and fits it, without a line end among its codes (every
// statement line), is converted in one pass and written as one record; that must give the records
// the put_char sequence gives (none for an empty line), which serves all the others. A line end
// among the codes becomes a line feed byte, as does any other code whose byte is one: a line
// whose bytes hold none has no line end, and any other line is left to the general path.
void RecordWriter::put_line_copied(const Code* s, int n) {
    if (record_len_ == 0 && n >= 0 && n <= RECORD_COLUMNS) {
        if (n == 0) return;
        char* bytes = record_buf_.data() + 1;
        if (!narrow_codes(s, n, bytes)) {
            put_record(bytes, n);
            return;
        }
    }
    put_line_rest(s, n);
}

// put_line code by code.
void RecordWriter::put_line_rest(const Code* s, int n) {
    for (int i = 0; i < n; ++i) put_char(s[i]);
    put_char(NEWLINE);
}

void RecordWriter::write_record() {
    const int n = record_len_;
    record_len_ = 0;
    put_record(record_buf_.data() + 1, n);
}

void RecordWriter::put_record(const char* data, int n) {
    ++records_written_;
    if (!files_.write_record(OUTPUT_SLOT, data, n)) stop_on_write_failure();
}

}  // namespace pp
