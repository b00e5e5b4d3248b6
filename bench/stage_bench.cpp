// Micro-benchmarks of the stages that do the work per input byte: the token reader on its own, the
// statement writer on its own, and a whole translation, all over in-memory files, so the figures
// show the translator's own cost without the file system. Built with -DPP_BENCHMARKS=ON (needs the
// benchmark library); run build/bench/stage_bench. Sources come from the same shapes as
// bench/make_inputs.py writes.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/translator.h"
#include "base/char_codes.h"
#include "files/slot_numbers.h"
#include "tests/support/memory_file_slots.h"

namespace {

// In-memory files whose output is counted and dropped, so a long run does not grow a string.
class CountingFileSlots : public pp::MemoryFileSlots {
  public:
    CountingFileSlots() { write_room = false; }  // every record reaches write_record
    bool write_record(int slot, const char* data, int length) override {
        if (slot != pp::OUTPUT_SLOT) return pp::MemoryFileSlots::write_record(slot, data, length);
        benchmark::DoNotOptimize(data);
        written += static_cast<std::size_t>(length) + 1;
        return true;
    }
    std::size_t written = 0;
};

std::string plain_source(int lines) {
    static const char* const BLOCK =
        "# a comment line that the translator drops\n"
        "if (a(i) >= 0 & b != c) {\n   x = x + 1\n} else {\n   y = y - 2\n}\n"
        "for (i = 1; i <= n; i = i + 1)\n   s = s + a(i) * 2   # summed\n"
        "while (k > 0) {\n   k = k - 1\n   if (k == 5) break\n}\n"
        "call report(x, 'value of x', \"n\", 8%17)\n"
        "r = (alpha + beta) * gamma - delta / 2.5e0   ; t = r\n";
    std::string s;
    while (lines > 0) {
        s += BLOCK;
        lines -= 14;
    }
    return s;
}

std::string macro_source(int lines) {
    std::string s =
        "define(LIMIT, 100)\ndefine(twice, ($1 * 2))\ndefine(clamp, min(max($1, $2), $3))\n";
    for (int i = 0; i < lines; ++i) s += "x = LIMIT + twice(i) + clamp(a, b, c)\n";
    return s;
}

void token_reader(benchmark::State& state) {
    const std::string source = plain_source(10000);
    for (auto _ : state) {
        CountingFileSlots files;
        files.files["in.r"] = source;
        auto t = std::make_unique<pp::Translator>(files, "");
        files.open_read(pp::INPUT_SLOT, "in.r");
        t->src().start_source(pp::INPUT_SLOT);
        pp::Code buf[pp::TOKEN_CAPACITY];
        long tokens = 0;
        while (t->reader().read_token(buf, pp::TOKEN_CAPACITY, pp::INPUT_SLOT) != pp::EOF_CODE)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(source.size()));
}
BENCHMARK(token_reader);

void statement_writer(benchmark::State& state) {
    // One statement of a dozen tokens, then the line: the shape of an ordinary copied statement.
    const char* const words[] = {"x",    " ", "=",     " ", "alpha", " ", "+", " ",     "(",
                                 "beta", "*", "gamma", ")", " ",     "-", " ", "'text'"};
    std::basic_string<pp::Code> texts[std::size(words)];
    std::size_t bytes = 6;
    for (std::size_t i = 0; i < std::size(words); ++i) {
        for (const char* c = words[i]; *c != '\0'; ++c) texts[i].push_back(*c);
        texts[i].push_back(pp::EOS);
        bytes += texts[i].size() - 1;
    }
    CountingFileSlots files;
    auto t = std::make_unique<pp::Translator>(files, "");
    files.open_write(pp::OUTPUT_SLOT, "out.f");
    pp::StatementWriter& w = t->writer();
    for (auto _ : state) {
        for (int n = 0; n < 1000; ++n) {
            w.emit_indent();
            for (const auto& s : texts) w.emit_text(s.data());
            w.end_statement();
        }
    }
    state.SetBytesProcessed(state.iterations() * 1000 * static_cast<long>(bytes));
}
BENCHMARK(statement_writer);

void translate(benchmark::State& state, const std::string& source) {
    for (auto _ : state) {
        CountingFileSlots files;
        files.files["in.r"] = source;
        auto t = std::make_unique<pp::Translator>(files, "");
        std::ostringstream err;
        benchmark::DoNotOptimize(t->run("in.r", "out.f", err));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(source.size()));
}
BENCHMARK_CAPTURE(translate, plain, plain_source(10000));
BENCHMARK_CAPTURE(translate, macro, macro_source(10000));

}  // namespace

BENCHMARK_MAIN();
