// Macros: the definition table, the expansion engine and its limits, define and mdefine, and the
// built-ins incr, substr, ifelse, arith, ifdef and ifnotdef.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/capacities.h"
#include "base/token_kinds.h"
#include "lexer/builtin_codes.h"
#include "lexer/token_reader.h"
#include "tests/support/test_support.h"

namespace pp::test {
namespace {

using Lines = std::vector<std::string>;
using Defs = std::vector<std::pair<std::string, std::string>>;

void install(Rig& rig, const std::string& name, const std::string& body) {
    rig.t->defs().install_definition(codes(name).data(), codes(body).data());
}

// The definition of name, or "<none>".
std::string definition_of(Rig& rig, const std::string& name) {
    std::vector<Code> buf(DEFINITION_CAPACITY + 1);
    if (!rig.t->defs().find_definition(codes(name).data(), buf.data(), DEFINITION_CAPACITY))
        return "<none>";
    return text(buf.data());
}

// Reads tokens through the token source to the end of input and joins their texts line by line:
// each NEWLINE token ends a line; text before the end of input is a last line.
Lines expand_lines(Rig& rig) {
    Lines out;
    std::string line;
    Code buf[TOKEN_CAPACITY];
    for (int guard = 0; guard < (1 << 20); ++guard) {
        Code k = rig.t->tokens().next_token(buf, TOKEN_CAPACITY);
        if (k == EOF_CODE) {
            if (!line.empty()) out.push_back(line);
            return out;
        }
        if (k == NEWLINE) {
            out.push_back(line);
            line.clear();
        } else {
            line += text(buf);
        }
    }
    ADD_FAILURE() << "no end of input";
    return out;
}

// Reads tokens until the run stops; returns the output file. Fails if the run does not stop.
std::string run_until_stop(Rig& rig, int max_tokens = 20000) {
    Code buf[TOKEN_CAPACITY];
    try {
        for (int i = 0; i < max_tokens; ++i) {
            if (rig.t->tokens().next_token(buf, TOKEN_CAPACITY) == EOF_CODE) break;
        }
        ADD_FAILURE() << "the run did not stop";
    } catch (const RunStopped& stop) {
        EXPECT_EQ(stop.console_message, "");
    }
    return rig.output();
}

struct Case {
    Defs defs;
    const char* source;
    Lines expected;
    const char* output = "";  // the output file: messages only
};

void expect_expansions(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Rig rig(c.source);
        for (const auto& [name, body] : c.defs) install(rig, name, body);
        EXPECT_EQ(expand_lines(rig), c.expected) << "source: " << c.source;
        EXPECT_EQ(rig.output(), c.output) << "source: " << c.source;
    }
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// --- Definition table ---

TEST(DefinitionTable, BuiltinsInstalledInLowerAndUpperCase) {
    Rig rig("x");
    EXPECT_EQ(rig.t->defs().def_count(), 16);
    EXPECT_EQ(rig.t->defs().def_text_next(), 142);
    const std::pair<const char*, Code> builtins[] = {
        {"define", DEFINE_CODE}, {"mdefine", MDEFINE_CODE},   {"incr", INCR_CODE},
        {"substr", SUBSTR_CODE}, {"ifelse", IFELSE_CODE},     {"arith", ARITH_CODE},
        {"ifdef", IFDEF_CODE},   {"ifnotdef", IFNOTDEF_CODE},
    };
    for (const auto& [lower, code] : builtins) {
        std::string upper = lower;
        for (char& ch : upper) ch = static_cast<char>(ch - 32);
        for (const std::string& name : {std::string(lower), upper}) {
            Code buf[10] = {0, 0, 0};
            ASSERT_TRUE(rig.t->defs().find_definition(codes(name).data(), buf, 10)) << name;
            EXPECT_EQ(buf[0], code) << name;
            EXPECT_EQ(buf[1], EOS) << name;
        }
    }
    for (const char* name : {"Define", "incR", "IFdef", "ifdefx", "ifde"})
        EXPECT_EQ(definition_of(rig, name), "<none>") << name;
}

TEST(DefinitionTable, HashOfFirstAndLastCode) {
    EXPECT_EQ(DefinitionTable::hash(codes("ab").data()), (97 + 98) % 37);
    EXPECT_EQ(DefinitionTable::hash(codes("axb").data()), (97 + 98) % 37);
    EXPECT_EQ(DefinitionTable::hash(codes("q").data()), (113 + 113) % 37);
    EXPECT_EQ(DefinitionTable::hash(codes("").data()), 24);
}

TEST(DefinitionTable, NamesOfOneChainAreToldApart) {
    Rig rig("x");
    install(rig, "ab", "one");
    install(rig, "axb", "two");
    install(rig, "b", "three");
    EXPECT_EQ(definition_of(rig, "ab"), "one");
    EXPECT_EQ(definition_of(rig, "axb"), "two");
    EXPECT_EQ(definition_of(rig, "b"), "three");
    EXPECT_EQ(definition_of(rig, "a"), "<none>");
    EXPECT_EQ(definition_of(rig, "aab"), "<none>");
    EXPECT_EQ(definition_of(rig, "AB"), "<none>");
}

TEST(DefinitionTable, NewerDefinitionHidesOlderAndBothStay) {
    Rig rig("x");
    install(rig, "x", "1");
    install(rig, "x", "22");
    EXPECT_EQ(definition_of(rig, "x"), "22");
    EXPECT_EQ(rig.t->defs().def_count(), 18);
    EXPECT_EQ(rig.t->defs().def_text_next(), 142 + 4 + 5);
}

TEST(DefinitionTable, EmptyNameAndEmptyText) {
    Rig rig("x");
    install(rig, "", "e");
    install(rig, "n", "");
    EXPECT_EQ(definition_of(rig, ""), "e");
    EXPECT_EQ(definition_of(rig, "n"), "");
    EXPECT_EQ(rig.t->defs().def_text_next(), 142 + 3 + 3);
}

// After the built-ins 142 positions are used: "a" with a text of 145 codes fewer than the pool
// holds, less 10, brings the pool to 10 positions before its end; an entry of 10 positions then
// ends exactly at the end, one of 11 is refused.
TEST(DefinitionTable, PoolFillsExactlyToItsCapacity) {
    const std::string long_text(static_cast<std::size_t>(DEF_POOL_CAPACITY - 10 - 145), 't');
    {
        Rig rig("x");
        install(rig, "a", long_text);
        ASSERT_EQ(rig.t->defs().def_text_next(), DEF_POOL_CAPACITY - 10);
        install(rig, "b", "1234567");
        EXPECT_EQ(rig.t->defs().def_text_next(), DEF_POOL_CAPACITY);
        EXPECT_EQ(rig.t->defs().def_count(), 18);
        EXPECT_EQ(definition_of(rig, "b"), "1234567");
        EXPECT_EQ(rig.output(), "");
        // Nothing fits any more, not even an empty name with an empty text.
        install(rig, "", "");
        EXPECT_EQ(rig.output(), " : TOO MANY DEFINITIONS.\n");
        EXPECT_EQ(rig.t->defs().def_count(), 18);
    }
    {
        Rig rig("x");
        install(rig, "a", long_text);
        install(rig, "b", "12345678");
        EXPECT_EQ(rig.output(), "b : TOO MANY DEFINITIONS.\n");
        EXPECT_EQ(rig.t->defs().def_text_next(), DEF_POOL_CAPACITY - 10);
        EXPECT_EQ(rig.t->defs().def_count(), 17);
        EXPECT_EQ(definition_of(rig, "b"), "<none>");
    }
}

// The entries left after the 16 built-ins all take a user definition; the one after them draws
// the overflow line, the run goes on and the name stays undefined.
TEST(DefinitionTable, TheUserDefinitionPastTheEntriesIsRefused) {
    const int fit = DEF_ENTRY_CAPACITY - 16;
    std::string source = "x = 1\n";
    for (int i = 1; i <= fit + 1; ++i) source += "define(d" + std::to_string(i) + ",y)\n";
    const std::string last = "d" + std::to_string(fit), over = "d" + std::to_string(fit + 1);
    source += last + "\n" + over + "\nz = 2\n";
    Translation r = translate(source);
    std::string upper_over = over;
    upper_over[0] = 'D';
    EXPECT_EQ(r.output, lines({"      X = 1", over + " : TOO MANY DEFINITIONS.", "      Y",
                               "      " + upper_over, "      Z = 2"}));
}

// --- Expansion engine ---

TEST(MacroEngine, WorkedSubstitutionExamples) {
    expect_expansions({
        {{{"sq", "($1*$1)"}}, "sq(a+1)", {"(a+1*a+1)"}},
        {{{"q", "x$0y"}}, "q", {"xqy"}},
        {{{"q", "x$0y"}}, "q rest", {"xqy rest"}},
        {{{"w", "$$1"}}, "w(z)", {"$z"}},
        {{{"w", "a$x$"}}, "w", {"a$"}},
        {{{"w", "$3"}}, "w(z)", {""}},
        {{{"w", "foo"}}, "w(1)", {"foo(1)"}},
    });
}

TEST(MacroEngine, MarkersAndArgumentCounts) {
    expect_expansions({
        {{{"w", "$1:$2"}}, "w(a,b)", {"a:b"}},
        // A reference beyond the arguments given expands to nothing.
        {{{"w", "$1$3$2"}}, "w(a,b)", {"ab"}},
        // A marker with two digits does not make the name take arguments.
        {{{"w", "$12"}}, "w(z)", {"2(z)"}},
        {{{"w", "$1$12"}}, "w(z)", {"zz2"}},
        {{{"w", "$$"}}, "w", {""}},
        {{{"w", "$1"}}, "w()", {""}},
        // The result is read again and expanded in turn.
        {{{"w", "v(1)"}, {"v", "[$1]"}}, "w", {"{1}"}},
    });
}

TEST(MacroEngine, EmptyArgumentListsWithoutParenthesis) {
    expect_expansions({
        // A blank between the name and "(" gives an empty argument list; the text stays.
        {{{"w", "x$1y"}}, "w (z)", {"xy (z)"}},
        {{{"w", "x$1y"}}, "w;(z)", {"xy;(z)"}},
        {{{"w", "x$1y"}}, "w\n(z)", {"xy", "(z)"}},
        {{{"w", "x$1y"}}, "a w", {"a xy"}},
    });
}

TEST(MacroEngine, ArgumentSeparation) {
    expect_expansions({
        {{{"w", "$1:$2"}}, "w(f(a,b),c)", {"f(a,b):c"}},
        {{{"w", "$1:$2"}}, "w((a),(b,c))", {"(a):(b,c)"}},
        {{{"w", "$1:$2"}}, "w('a,b',c)", {"'a,b':c"}},
        {{{"w", "$1:$2"}}, "w($(a,b$),c)", {"a,b:c"}},
        {{{"w", "$1:$2"}}, "w(a b,  c)", {"a b: c"}},
        {{{"w", "$1:$2"}}, "w(a,\nb)", {"a:", "b"}},
        // Nested calls are evaluated first; their results are part of the outer argument.
        {{{"w", "$1:$2"}}, "w(w(a,b),c)", {"a:b:c"}},
        // A closing literal mark outside a quoted stretch is ordinary text.
        {{{"w", "$1"}}, "w(a$)b)", {"a$)b"}},
        // A result that ends with a word, put back before the rest of the line, reads on into
        // it: ab and cd are one word, whose definition is expanded in the argument, where its
        // comma ends one.
        {{{"w", "$2"}, {"abcd", "1,2"}}, "w(ifelse(a,a,ab,)cd)", {"2"}},
        // Codes of their own next to the parentheses: a comma inside them is text, the ")"
        // that closes the call ends it in the middle of such codes.
        {{{"w", "$1:$2"}}, "w(*(;,*)-,+)*)", {"*(;,*)-:+*)"}},
        {{{"w", "$1:$2"}}, "w(*(;,*)),+)", {"*(;,*):,+)"}},
    });
}

// Quoting loses one level per collection; a quoted stretch outside any call produces nothing.
TEST(MacroEngine, LiteralQuoting) {
    expect_expansions({
        {{}, "a $(b, c$) d", {"a  d"}},
        {{}, "$(x$(y$)z$)", {""}},
        {{{"w", "$1"}}, "w($(a$(b$)c$))", {"ac"}},
        {{{"w", "$1"}}, "w($(w(q)$))", {"q"}},
        {{{"w", "[$1]"}}, "w($(Up$))", {"{up}"}},
    });
}

TEST(MacroEngine, CallLeftOpenAtEndOfInput) {
    expect_expansions({
        {{{"w", "$1"}}, "x w(a, b", {"x "}},
        {{{"w", "$1"}}, "w(w(a)", {}},
    });
    Translation r = translate("define(w,$1)\nx = 1\nw(a,\nb");
    EXPECT_EQ(r.output, lines({"      X = 1"}));
}

TEST(CaseRules, UndefinedWordsLowerCasedOnlyAtTopLevel) {
    expect_expansions({
        {{}, "Foo BAR x.Y_z", {"foo bar x.y_z"}},
        // Inside an argument list a word keeps its case.
        {{}, "ifelse(Foo,foo,same,diff)", {"diff"}},
        {{}, "ifelse(FOO,FOO,same,diff)", {"same"}},
        {{}, "mdefine(Xy,1)\nXy xy XY", {"", "1 xy xy"}},
        // Macro names are case-sensitive.
        {{{"Abc", "1"}}, "abc ABC Abc", {"abc abc 1"}},
        // Built-ins only in all-lower or all-upper case.
        {{}, "INCR(4) incr(4)", {"5 5"}},
        {{}, "Incr(4)", {"incr(4)"}},
        {{}, "DEFINE(a,1)\na", {"", "1"}},
        {{}, "Define(a,1)\na", {"define(a,1)", "a"}},
        {{}, "SUBSTR(abc,2) IFELSE(a,a,y,n) ARITH(1,+,1)", {"bc y 2"}},
        {{}, "MDEFINE(m,1)\nm", {"", "1"}},
        {{}, "IFDEF(INCR,y) IFNOTDEF(nope,n)", {"y n"}},
    });
}

// --- Limits of the engine ---

// Every open call holds three entries at least: 666 nested calls of one argument fill 1998 of
// the 2000 argument entries, the 667th call stops the run. The calls stand on lines of 100, their
// closing parentheses on one line of the longest length.
std::string nested_calls(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i % 50 == 49) ? "w(\n" : "w(";
    return s;
}
Translation translate_wide(const std::string& source) {
    MemoryFileSlots files;
    files.files["in.r"] = source;
    Settings settings = test::run_settings();
    settings.line_columns = MAX_LINE_COLUMNS;
    return test::translate_with(settings, files);
}
static_assert(ARG_STACK_CAPACITY == 2000, "the counts below are worked out for 2000 entries");

TEST(MacroEngine, NestedCallsFillingTheArgStackAreAccepted) {
    Translation r = translate_wide("define(w,$1)\n" + nested_calls(666) + "\na" + repeat(")", 666));
    EXPECT_EQ(r.output, lines({"      A"}));
    EXPECT_EQ(r.status, 0);
}

TEST(MacroEngine, OneNestedCallMoreIsArgStackOverflow) {
    Translation r =
        translate_wide("define(w,$1)\n" + nested_calls(667) + "\na" + repeat(")", 667) + "\nx = 1");
    // The 667th call opens on the 14th line of calls (13 lines of 50, then 17 more).
    EXPECT_EQ(r.output, lines({"error at line 15: ARG STACK OVERFLOW."}));
    EXPECT_EQ(r.status, 2);
}

// 665 outer calls of one argument take 1995 entries; an innermost call with three arguments
// takes the last five of the 2000, a fourth argument would need entry 2001.
TEST(MacroEngine, ArgStackHoldsExactlyItsCapacity) {
    const std::string head = "define(w,$1)\n" + nested_calls(666) + "\n";
    Translation fits = translate_wide(head + "a,b,c" + repeat(")", 666));
    EXPECT_EQ(fits.output, lines({"      A"}));
    Translation over = translate_wide(head + "a,b,c,d" + repeat(")", 666));
    EXPECT_EQ(over.output, lines({"error at line 16: ARG STACK OVERFLOW."}));
}

// The entries of w(...) with the body "$9" take slots 1..5 ("$9", "w"); the argument begins at
// slot 6, so the capacity less 6 codes and the closing EOS fit, one code more does not.
TEST(MacroEngine, EvaluationStackLimit) {
    // The argument: the line end after "w(", 1985 lines of 132 codes, then the b's.
    static_assert(1 + 1985 * 132 + 117 == EVAL_STACK_CAPACITY - 6, "117 b's fill the stack");
    auto source = [](int tail) {
        return "define(w,$9)\nw(\n" + repeat(std::string(131, 'a') + "\n", 1985) +
               std::string(static_cast<std::size_t>(tail), 'b') + ")\nx = 1";
    };
    Translation fits = translate(source(117));
    EXPECT_EQ(fits.output, lines({"      X = 1"}));
    Translation over = translate(source(118));
    EXPECT_EQ(over.output, lines({"error at line 1988: EVALUATION STACK OVERFLOW."}));
    EXPECT_EQ(over.status, 2);
}

TEST(MacroEngine, EndOfInputInQuotedStretch) {
    const char* sources[] = {"$(abc", "x $(a$(b$)", "w($(a,b"};
    for (const char* s : sources) {
        Rig rig(s);
        install(rig, "w", "$1");
        EXPECT_EQ(run_until_stop(rig), "error at line 1: EOF IN STRING.\n") << s;
    }
}

// The longest body a define takes, pushed back on top of codes still pending (a run of ";",
// each a token of its own, put there with "w" before them): with as many of them as the stack
// holds besides the body it fills the stack, with one more it overflows.
TEST(MacroEngine, ResultLongerThanPushBackStack) {
    const std::string body = repeat("x,", DEFINITION_CAPACITY / 2 - 1) + "x";
    ASSERT_EQ(body.size(), static_cast<std::size_t>(DEFINITION_CAPACITY - 1));
    const std::string pending(static_cast<std::size_t>(PUSHBACK_CAPACITY) - body.size(), ';');
    {
        Rig rig("");
        install(rig, "w", body);
        rig.t->input().put_back_text(codes("w" + pending).data());
        EXPECT_EQ(expand_lines(rig), Lines{body + pending});
        EXPECT_EQ(rig.output(), "");
    }
    {
        Rig rig("");
        install(rig, "w", body);
        rig.t->input().put_back_text(codes("w;" + pending).data());
        EXPECT_EQ(run_until_stop(rig), "error at line 1: TOO MANY CHARACTERS PUSHED BACK.\n");
    }
}

// The token after a name is put back before the call's result, so the result lies above it:
// with "()" after the name of a definition that takes no arguments, the "(" waits under the body.
// The longest body over "()" and codes still pending (a run of ";" put there with "w()" before
// them) that fill the rest of the push-back stack fits; one pending code more does not.
TEST(MacroEngine, ParenAfterNameLiesUnderTheResult) {
    const std::string body = repeat("x,", DEFINITION_CAPACITY / 2 - 1) + "x";
    const std::string pending(static_cast<std::size_t>(PUSHBACK_CAPACITY) - body.size() - 2, ';');
    {
        Rig rig("");
        install(rig, "w", body);
        rig.t->input().put_back_text(codes("w()" + pending).data());
        EXPECT_EQ(expand_lines(rig), Lines{body + "()" + pending});
        EXPECT_EQ(rig.output(), "");
    }
    {
        Rig rig("");
        install(rig, "w", body);
        rig.t->input().put_back_text(codes("w();" + pending).data());
        EXPECT_EQ(run_until_stop(rig), "error at line 1: TOO MANY CHARACTERS PUSHED BACK.\n");
    }
}

// A recursive call that hands its argument on a little longer each round, as a fuzzer found it:
// down(X,S) expands to ifelse(X,0,sto,dow)n(arith S X,S), so that "dow" and "n" read again as a
// call down(arith S X,S), where arith before a code of its own has no arguments (one ARITH
// ERROR, no result) and leaves X one S longer. The text down's body gives, 27 + 2|S| + 2|X|
// codes with X = 33332 and k rounds of S, goes back on an empty push-back stack; the first round
// it does not fit, 27 + 2|S| + 2(5 + k|S|) > PUSHBACK_CAPACITY, stops the run after k ARITH
// ERRORs. The work of each round is the length of X, the codes of S the engine takes together.
TEST(MacroEngine, ArgumentGrowingEachRoundOutgrowsThePushBackStack) {
    static_assert(PUSHBACK_CAPACITY == 262144, "the rounds below are worked out for 256 Ki codes");
    struct Row {
        const char* name;
        std::string grows;  // S
        int rounds;         // k: the first that does not fit
    };
    const Row rows[] = {
        // 2 * 100 * (k + 1) > 262107 from k = 1310 on.
        {"codes of their own", std::string(100, '*'), 1310},
        // Parentheses and commas inside them are part of the argument: 2 * 120 * (k + 1) >
        // 262107 from k = 1092 on.
        {"parentheses and commas", repeat("*(*,*)", 20), 1092},
        // On a line of 1017 codes: 2 * 1000 * (k + 1) > 262107 from k = 131 on.
        {"a long run", std::string(1000, '*'), 131},
    };
    for (const Row& row : rows) {
        Translation r = translate_wide("define(down,ifelse($1,0,sto,dow)n(arith$2$1,$2))\n" +
                                       std::string("down(33332,") + row.grows + ")\nx = 1\n");
        EXPECT_EQ(r.output, repeat("ARITH ERROR\n", row.rounds) +
                                "error at line 2: TOO MANY CHARACTERS PUSHED BACK.\n")
            << row.name;
        EXPECT_EQ(r.status, 2) << row.name;
    }
}

// A call that gets an empty argument list has "()" put back under its result, read back at once.
// With "w;" and a run of ";" filling the push-back stack, "w" taken leaves one code of room and
// ";" goes back into it: the two codes do not fit. With one ";" fewer they do.
TEST(MacroEngine, EmptyArgumentListPutBackAtTheLimit) {
    const std::string fill(static_cast<std::size_t>(PUSHBACK_CAPACITY - 2), ';');
    {
        Rig rig("");
        install(rig, "w", "x");
        rig.t->input().put_back_text(codes("w;" + fill.substr(1)).data());
        EXPECT_EQ(expand_lines(rig), Lines{"x;" + fill.substr(1)});
        EXPECT_EQ(rig.output(), "");
    }
    {
        Rig rig("");
        install(rig, "w", "x");
        rig.t->input().put_back_text(codes("w;" + fill).data());
        EXPECT_EQ(run_until_stop(rig), "error at line 1: TOO MANY CHARACTERS PUSHED BACK.\n");
    }
}

// A name defined as itself loops inside one token request; the expansion after MAX_EXPANSIONS
// since the last record was read stops the run.
TEST(MacroEngine, SelfDefinedNameStopsAfterTooManyExpansions) {
    Translation r = translate("y = 1\ndefine(x,x)\nx\nz = 2");
    EXPECT_EQ(r.output, lines({"      Y = 1", "error at line 3: TOO MANY MACRO EXPANSIONS."}));
    EXPECT_EQ(r.status, 2);
}

// A pair that yields a blank each round delivers one blank per expansion: exactly MAX_EXPANSIONS
// blanks come out before the run stops.
TEST(MacroEngine, PingPongStopsAfterTooManyExpansions) {
    Rig rig("define(ping, pong)\ndefine(pong, ping)\nping");
    Code buf[TOKEN_CAPACITY];
    EXPECT_EQ(rig.t->tokens().next_token(buf, TOKEN_CAPACITY), NEWLINE);
    EXPECT_EQ(rig.t->tokens().next_token(buf, TOKEN_CAPACITY), NEWLINE);
    long blanks = 0;
    bool stopped = false;
    try {
        for (long i = 0; i < 3 * MAX_EXPANSIONS; ++i) {
            Code k = rig.t->tokens().next_token(buf, TOKEN_CAPACITY);
            ASSERT_EQ(k, BLANK_TOKEN);
            ++blanks;
        }
    } catch (const RunStopped&) {
        stopped = true;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(blanks, MAX_EXPANSIONS);
    EXPECT_EQ(rig.output(), "error at line 3: TOO MANY MACRO EXPANSIONS.\n");
}

TEST(MacroEngine, PingPongTranslationStops) {
    Translation r = translate("define(ping, pong)\ndefine(pong, ping)\nping");
    EXPECT_EQ(r.status, 2);
    const std::string last = "error at line 3: TOO MANY MACRO EXPANSIONS.\n";
    ASSERT_GE(r.output.size(), last.size());
    EXPECT_EQ(r.output.substr(r.output.size() - last.size()), last);
}

// down(n) counts down to 0. Each step is one ifelse, one arith and the next down; the name down
// (or ston at 0) is formed by ifelse's result and the "n" after it, since names inside the
// arguments would be expanded while collected. down(n) makes 3n + 4 expansions, so down(333332)
// makes exactly 1000000: allowed on each line, and one expansion more stops the run.
TEST(MacroEngine, ExpansionCountIsPerRecord) {
    static_assert(3 * 333332 + 4 == MAX_EXPANSIONS);
    Translation r = translate(
        "define(ston,done$9)\n"
        "define(down,ifelse($1,0,sto,dow)n(arith($1,-,1)))\n"
        "down(2)\n"
        "down(333332)\n"
        "down(333332)\n"
        "down(333332) incr(1)\n"
        "x = 1\n");
    EXPECT_EQ(r.output, lines({"      DONE", "      DONE", "      DONE",
                               "error at line 6: TOO MANY MACRO EXPANSIONS."}));
}

// --- define and mdefine ---

TEST(Define, BothForms) {
    expect_expansions({
        {{}, "define(x,1)\nx", {"", "1"}},
        {{}, "define  (x,1)\nx", {"", "1"}},
        {{}, "define( x ,1)\nx", {"", "1"}},
        {{}, "define(x, 1)\nx;", {"", " 1;"}},
        {{}, "define(x,f(a))\nx", {"", "f(a)"}},
        {{}, "define(x,a\nb)\nx", {"", "a", "b"}},
        // The bare form takes the rest of the line, line end included.
        {{}, "define x 1\nx", {"1"}},
        {{}, "DEFINE\tx\t  a b\nx", {"a b"}},
        // ... up to a "#", whose comment is then read as a comment.
        {{}, "define x a  # c\nx;", {"", "a ;"}},
        {{}, "define x\na x b", {"a  b"}},
        // A define acts as soon as it is read, also inside another call's arguments.
        {{{"w", "$1"}}, "w(define(y,1)y)", {"1"}},
        // A define hides a built-in.
        {{}, "define(incr,no)\nincr(1)", {"", "no(1)"}},
    });
}

TEST(Define, StoredBodies) {
    struct Row {
        const char* source;
        const char* body;
    };
    const Row rows[] = {
        {"define(x,1)", "1"},
        {"define(x, 1 )", " 1 "},
        {"define(x,(a)(b))", "(a)(b)"},
        {"define(x,a\nb)", "a\nb"},
        {"define(x,$1 # not a comment)", "$1 # not a comment"},
        {"define(x,[a]=<)", "[a]=<"},  // raw codes: no token translation
        // A ")" inside quotes still closes the body.
        {"define(x,')')", "'"},
        // The bare body begins with the token reader's rendering of its first token.
        {"define x >= 1", ".ge. 1"},
        {"define x [a]", "{a]"},
        {"define x a  # c", "a  "},
        {"define x", ""},
        {"define  x \t 1 2", "1 2"},
    };
    for (const Row& r : rows) {
        Rig rig(r.source);
        Code buf[TOKEN_CAPACITY];
        for (int i = 0; i < 20 && rig.t->tokens().next_token(buf, TOKEN_CAPACITY) != EOF_CODE;
             ++i) {
        }
        EXPECT_EQ(definition_of(rig, "x"), r.body) << r.source;
    }
}

TEST(Define, FatalErrorsOfTheHeaderAndBody) {
    struct Row {
        const char* source;
        const char* output;
    };
    const Row rows[] = {
        {"define(1,x)", "error at line 1: NON-ALPHANUMERIC NAME.\n"},
        {"define 'x' y", "error at line 1: NON-ALPHANUMERIC NAME.\n"},
        {"define\nx 1", "error at line 1: NON-ALPHANUMERIC NAME.\n"},
        {"define(x 1)", "error at line 1: MISSING COMMA IN DEFINE.\n"},
        {"define(x\n,1)", "error at line 1: MISSING COMMA IN DEFINE.\n"},
        {"define(x,(a)", "error at line 1: MISSING RIGHT PAREN.\n"},
        {"a\ndefine(x,f(a\nb", "error at line 3: MISSING RIGHT PAREN.\n"},
        {"ifdef(1,x)", "error at line 1: NON-ALPHANUMERIC NAME.\n"},
        {"ifnotdef(x;y)", "error at line 1: MISSING COMMA IN DEFINE.\n"},
    };
    for (const Row& r : rows) {
        Rig rig(r.source);
        EXPECT_EQ(run_until_stop(rig), r.output) << r.source;
    }
}

TEST(Define, FatalErrorStopsTheTranslation) {
    Translation r = translate("y = 1\ndefine(x y)\nz = 2");
    EXPECT_EQ(r.output, lines({"      Y = 1", "error at line 2: MISSING COMMA IN DEFINE."}));
    EXPECT_EQ(r.status, 2);
}

// The body starts with the line end after "define(x,", then 496 lines of 132 codes; 62 more
// codes make one code less than the capacity, which fit with the closing EOS; 63 do not.
TEST(Define, DefinitionLengthLimit) {
    static_assert(1 + 496 * 132 + 62 == DEFINITION_CAPACITY - 1);
    auto source = [](int tail) {
        return "define(x,\n" + repeat(std::string(131, 'a') + "\n", 496) +
               std::string(static_cast<std::size_t>(tail), 'a') + ")";
    };
    {
        Rig rig(source(62));
        EXPECT_EQ(expand_lines(rig), Lines{""});
        std::string body = definition_of(rig, "x");
        EXPECT_EQ(body.size(), static_cast<std::size_t>(DEFINITION_CAPACITY - 1));
        EXPECT_EQ(body, "\n" + repeat(std::string(131, 'a') + "\n", 496) + std::string(62, 'a'));
        EXPECT_EQ(rig.output(), "");
    }
    {
        Rig rig(source(63));
        EXPECT_EQ(run_until_stop(rig), "error at line 498: DEFINITION TOO LONG.\n");
    }
}

TEST(Mdefine, ArgumentsAreExpandedWhenCollected) {
    expect_expansions({
        // Quoted, the body keeps the call and refers to the argument.
        {{}, "mdefine(next,$(incr($1)$))\nnext(4)", {"", "5"}},
        // Unquoted, incr runs at definition time on the text "$1", which reads as 0.
        {{}, "mdefine(next,incr($1))\nnext(4)", {"", "1(4)"}},
        {{}, "mdefine(m,a   b)\nm", {"", "a b"}},
        {{}, "mdefine(m,a,b)\nm", {"", "a"}},
        // Too few arguments define nothing.
        {{}, "mdefine(m)\nm", {"", "m"}},
        {{}, "mdefine\nm", {"", "m"}},
        // define keeps a call as text, mdefine expands it once.
        {{}, "define(one,1)\ndefine(k,one)\ndefine(one,2)\nk", {"", "", "", "2"}},
        {{}, "define(one,1)\nmdefine(k,one)\ndefine(one,2)\nk", {"", "", "", "1"}},
    });
}

// --- Built-ins ---

TEST(Builtins, Incr) {
    expect_expansions({
        {{}, "incr(41)", {"42"}},
        {{}, "incr()", {"1"}},
        {{}, "incr", {"1"}},
        {{}, "incr(x)", {"1"}},
        {{}, "incr( 41)", {"42"}},
        {{}, "incr(4a)", {"5"}},
        {{}, "incr(-3)", {"1"}},
        {{}, "incr(7,9)", {"8"}},
        {{}, "incr(16%ff)", {"256"}},
        {{}, "incr(2147483647)", {"-2147483648"}},
        {{}, "incr(incr(1))", {"3"}},
    });
}

TEST(Builtins, Substr) {
    expect_expansions({
        {{}, "substr(abcdef,2,3)", {"bcd"}},
        {{}, "substr(abcdef,2)", {"bcdef"}},
        // Without a length, up to 100 codes: the rest of a longer text.
        {{}, "substr(abcdefghijklmnop,2)", {"bcdefghijklmnop"}},
        {{}, "substr(abcdef,1,6)", {"abcdef"}},
        {{}, "substr(abcdef,6,5)", {"f"}},
        {{}, "substr(abcdef,0)", {""}},
        {{}, "substr(abcdef,7)", {""}},
        {{}, "substr(abcdef,2,0)", {""}},
        {{}, "substr(abcdef)", {""}},
        // A leading blank is position 1.
        {{}, "substr( abc,1,1)x", {" x"}},
        {{}, "substr( abc,2,1)", {"a"}},
    });
}

TEST(Builtins, Ifelse) {
    expect_expansions({
        {{}, "ifelse(a,a,yes,no)", {"yes"}},
        {{}, "ifelse(a, a,yes,no)", {"no"}},
        {{}, "ifelse(a,b,yes,no)", {"no"}},
        {{}, "ifelse(ab,a,yes,no)", {"no"}},
        {{}, "ifelse(a,ab,yes,no)", {"no"}},
        {{}, "ifelse(,,yes,no)", {"yes"}},
        {{}, "ifelse(a,a,yes,no,more)", {"yes"}},
        {{}, "ifelse(a,a,yes)", {""}},
        {{}, "ifelse(incr(1),2,yes,no)", {"yes"}},
    });
}

TEST(Builtins, Arith) {
    expect_expansions({
        {{}, "arith(7,/,2)", {"3"}},
        {{}, "arith(2,-,5)", {"-3"}},
        {{}, "arith(3,*,4)", {"12"}},
        {{}, "arith(1,+,2)", {"3"}},
        {{}, "arith(100,/,7)", {"14"}},
        {{}, "arith(2147483647,+,1)", {"-2147483648"}},
        {{}, "arith(65536,*,65536)", {"0"}},
        // Fewer than three arguments: an error, even when the operator is there.
        {{}, "arith(5,+)", {""}, "ARITH ERROR\n"},
        {{}, "arith(2,%,3)x", {"x"}, "ARITH ERROR\n"},
        {{}, "arith(2, +,3)", {""}, "ARITH ERROR\n"},
        {{}, "arith(7,/,0)", {""}, "ARITH ERROR\n"},
        {{}, "arith(5)", {""}, "ARITH ERROR\n"},
        {{}, "arith", {""}, "ARITH ERROR\n"},
    });
}

TEST(Builtins, IfdefAndIfnotdef) {
    expect_expansions({
        {{}, "ifdef(incr,yes)", {"yes"}},
        {{}, "ifdef(nope,yes)", {""}},
        {{}, "ifnotdef(nope,yes)", {"yes"}},
        {{}, "ifnotdef(incr,yes)", {""}},
        // The bare form takes the rest of the line, line end included.
        {{}, "ifdef incr yes\nnext", {"yesnext"}},
        {{}, "ifnotdef nope yes", {"yes"}},
        {{}, "ifdef nope yes\nnext", {"next"}},
        // Defined only in another case form counts as not defined.
        {{}, "ifdef(Incr,yes)", {""}},
        {{}, "ifnotdef(Incr,yes)", {"yes"}},
        {{{"Foo", "1"}}, "ifdef(foo,yes)ifnotdef(foo,no)", {"no"}},
        // The text is expanded when it is read again; the name's own definition does not
        // replace it.
        {{}, "ifdef(incr,incr(1))", {"2"}},
        {{}, "ifdef(define,abc)", {"abc"}},
        {{{"w", "$1"}}, "ifnotdef(w,w(1))ifdef(w,w(2))", {"2"}},
    });
}

TEST(Builtins, ResultsInAWholeTranslation) {
    Translation r = translate(
        "define(size,10)\n"
        "integer a(size), b(incr(size))\n"
        "x = arith(size,*,3) + substr(abcdef,3,2)\n"
        "call f(arith(1,?,2))\n");
    EXPECT_EQ(r.output, lines({"      INTEGER A(10), B(11)", "      X = 30 + CD", "ARITH ERROR",
                               "      CALL F()"}));
}

}  // namespace
}  // namespace pp::test
