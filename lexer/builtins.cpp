// The built-in macros: the one table of their names, codes and evaluators, their installation,
// and the evaluators of mdefine, incr, substr, ifelse and arith. define, ifdef and ifnotdef have
// no evaluator: the engine acts on them as soon as it reads them.
#include <string>
#include <utility>

#include "lexer/builtin_codes.h"
#include "lexer/macro_engine.h"

namespace pp {

namespace {

constexpr std::int32_t SUBSTR_DEFAULT_LENGTH = 100;  // length of a substr call that gives none

}  // namespace

// In the order of installation.
const MacroEngine::Builtin MacroEngine::BUILTINS[BUILTIN_COUNT] = {
    {"define", DEFINE_CODE, nullptr},
    {"mdefine", MDEFINE_CODE, &MacroEngine::builtin_mdefine},
    {"incr", INCR_CODE, &MacroEngine::builtin_incr},
    {"substr", SUBSTR_CODE, &MacroEngine::builtin_substr},
    {"ifelse", IFELSE_CODE, &MacroEngine::builtin_ifelse},
    {"arith", ARITH_CODE, &MacroEngine::builtin_arith},
    {"ifdef", IFDEF_CODE, nullptr},
    {"ifnotdef", IFNOTDEF_CODE, nullptr},
};

const MacroEngine::Builtin* MacroEngine::find_builtin(Code code) {
    // A code outside the lowest and highest of the table (every code of the source's text) is
    // no built-in, without a walk through the table. The range is taken from the table once.
    static const std::pair<Code, Code> range = [] {
        std::pair<Code, Code> r{BUILTINS[0].code, BUILTINS[0].code};
        for (const Builtin& b : BUILTINS) {
            if (b.code < r.first) r.first = b.code;
            if (b.code > r.second) r.second = b.code;
        }
        return r;
    }();
    if (code < range.first || code > range.second) return nullptr;
    for (const Builtin& b : BUILTINS)
        if (b.code == code) return &b;
    return nullptr;
}

void MacroEngine::builtin_table_use(int& entries, long& positions) {
    entries = 0;
    positions = 0;
    for (const Builtin& b : BUILTINS) {
        long n = static_cast<long>(std::char_traits<char>::length(b.name));
        entries += 2;  // in lower and in upper case, each with its one-code text
        positions += 2 * DefinitionTable::entry_positions(n, 1);
    }
}

void MacroEngine::install_builtins() {
    defs_.clear();
    expanding_ = false;
    call_fresh_ = false;
    for (const Builtin& b : BUILTINS) {
        Code name[BUILTIN_NAME_CAPACITY];
        int n = 0;
        for (; b.name[n] != '\0'; ++n) name[n] = b.name[n];
        name[n] = EOS;
        const Code text[] = {b.code, EOS};
        defs_.install_definition(name, text);
        for (int i = 0; i < n; ++i) name[i] -= 32;
        defs_.install_definition(name, text);
    }
}

void MacroEngine::push_decimal(std::int32_t value) {
    Code text[NUMBER_TEXT_CAPACITY];
    int_to_text(value, text, NUMBER_TEXT_CAPACITY);
    in_.put_back_text(text);
}

// mdefine(name, text): defines name with its text, which was expanded while it was collected.
void MacroEngine::builtin_mdefine(int first, int last) {
    if (last - first - 1 >= 2)
        defs_.install_definition(argument(first, last, 1), argument(first, last, 2));
}

// incr(n): n + 1.
void MacroEngine::builtin_incr(int first, int last) {
    int pos = 0;
    std::uint32_t value = static_cast<std::uint32_t>(parse_decimal(argument(first, last, 1), pos));
    push_decimal(static_cast<std::int32_t>(value + 1U));
}

// substr(text, start[, length]): length codes of text from position start (default: 100 codes).
void MacroEngine::builtin_substr(int first, int last) {
    int n = last - first - 1;
    if (n < 2) return;
    int pos = 0;
    std::int32_t length = SUBSTR_DEFAULT_LENGTH;
    if (n >= 3) length = parse_decimal(argument(first, last, 3), pos);
    pos = 0;
    std::int32_t start = parse_decimal(argument(first, last, 2), pos);
    const Code* text = argument(first, last, 1);
    std::int32_t size = argument_length(first, last, 1);
    if (start < 1 || start > size) return;
    std::int32_t count = length < size - start + 1 ? length : size - start + 1;
    if (count < 1) return;
    in_.put_back_run(text + start - 1, count);
}

// ifelse(a, b, then, else): then when a and b are the same text, else otherwise.
void MacroEngine::builtin_ifelse(int first, int last) {
    if (last - first - 1 < 4) return;
    const Code* a = argument(first, last, 1);
    const Code* b = argument(first, last, 2);
    int i = 0;
    while (a[i] == b[i] && a[i] != EOS) ++i;
    int k = a[i] == b[i] ? 3 : 4;
    in_.put_back_run(argument(first, last, k), argument_length(first, last, k));
}

// arith(x, op, y) for op + - * /, in 32-bit arithmetic that wraps. A call without all three
// arguments is an error, as is division by 0.
void MacroEngine::builtin_arith(int first, int last) {
    if (last - first - 1 < 3) {
        diag_.report_message("ARITH ERROR");
        return;
    }
    Code op = argument(first, last, 2)[0];
    int pos = 0;
    std::int64_t x = parse_decimal(argument(first, last, 1), pos);
    pos = 0;
    std::int64_t y = parse_decimal(argument(first, last, 3), pos);
    std::uint32_t ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    std::uint32_t result;
    switch (op) {
        case '+':
            result = ux + uy;
            break;
        case '-':
            result = ux - uy;
            break;
        case '*':
            result = ux * uy;
            break;
        case '/':
            if (y == 0) {
                diag_.report_message("ARITH ERROR");
                return;
            }
            result = static_cast<std::uint32_t>(x / y);  // in 64 bits: no overflow trap
            break;
        default:
            diag_.report_message("ARITH ERROR");
            return;
    }
    push_decimal(static_cast<std::int32_t>(result));
}

}  // namespace pp
