// The editor files under editors/: the TextMate grammar is checked with vscode-tmgrammar-test on
// the annotated samples of editors/vscode/tests, through the extension's manifest; the Vim syntax
// file is checked in a Vim without a terminal by editors/vim/tests/check.vim, which compares the
// syntax group at chosen places of a sample. Both name every statement word and every built-in
// macro that the translator knows.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/char_codes.h"
#include "base/statement_codes.h"
#include "parser/parser.h"
#include "tests/support/build_support.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

const fs::path EDITORS = EDITORS_DIR;

TEST(Editors, TextMateGrammarGivesTheScopesOfTheAnnotatedSamples) {
    PP_NEED_TOOL("vscode-tmgrammar-test");
    const fs::path log = fs::path(PACKAGE_TEST_DIR) / "tmgrammar.log";
    fs::create_directories(log.parent_path());
    // Through the manifest, as VS Code finds the grammar of the language.
    EXPECT_EQ(test::run_logged("cd " + test::quoted((EDITORS / "vscode").string()) +
                                   " && vscode-tmgrammar-test --config package.json 'tests/*.r'",
                               log),
              0)
        << test::read_file(log);
}

TEST(Editors, VimSyntaxGroupsAtTheChosenPlacesOfTheSample) {
    PP_NEED_TOOL("vim");
    const fs::path dir = fs::path(PACKAGE_TEST_DIR) / "vim";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path result = dir / "result.txt", log = dir / "vim.log";
    const std::string command = "vim -Nu NONE -i NONE -es --cmd " +
                                test::quoted("set rtp^=" + (EDITORS / "vim").string()) + " -S " +
                                test::quoted((EDITORS / "vim/tests/check.vim").string()) + " " +
                                test::quoted(result.string()) + " </dev/null";
    EXPECT_EQ(test::run_logged(command, log), 0) << test::read_file(result) << test::read_file(log);
    ASSERT_TRUE(fs::exists(result)) << test::read_file(log);
    EXPECT_EQ(test::read_file(result), "");
}

// The words of the lines of `text` that begin with `start`, after it.
std::set<std::string> words_after(const std::string& text, const std::string& start) {
    std::set<std::string> words;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(start, 0) != 0) continue;
        std::istringstream in(line.substr(start.size()));
        for (std::string w; in >> w;) words.insert(w);
    }
    return words;
}

// The alternatives of each "(?:a|b|c)" group of `text` that follows `before`.
std::set<std::string> alternatives_after(const std::string& text, const std::string& before) {
    std::set<std::string> words;
    for (std::size_t at = text.find(before); at != std::string::npos;
         at = text.find(before, at + 1)) {
        const std::size_t open = at + before.size(), close = text.find(')', open);
        std::istringstream in(text.substr(open, close - open));
        for (std::string w; std::getline(in, w, '|');) words.insert(w);
    }
    return words;
}

Code statement_of(const std::string& word) {
    std::vector<Code> codes(word.begin(), word.end());
    codes.push_back(EOS);
    return Parser::statement_code(codes.data());
}

// Every word the editors colour as a statement word is one, and every statement code that a word
// opens has its word among them; the built-in macros are named as the translator installs them.
TEST(Editors, NameEveryStatementWordAndBuiltInMacro) {
    const std::set<Code> statement_codes = {
        STMT_IF,     STMT_ELSE,  STMT_WHILE,  STMT_BREAK,  STMT_NEXT,   STMT_DO,   STMT_FOR,
        STMT_REPEAT, STMT_UNTIL, STMT_RETURN, STMT_STRING, STMT_SWITCH, STMT_CASE, STMT_DEFAULT};
    const std::set<std::string> builtins = {"define", "mdefine", "incr",  "substr",
                                            "ifelse", "arith",   "ifdef", "ifnotdef"};

    const std::string vim = test::read_file(EDITORS / "vim/syntax/sfortran.vim");
    const std::string grammar =
        test::read_file(EDITORS / "vscode/syntaxes/sfortran.tmLanguage.json");
    const std::set<std::string> vim_words = [&] {
        std::set<std::string> w;
        for (const char* group :
             {"sfortranConditional", "sfortranRepeat", "sfortranStatement", "sfortranStringDecl"})
            for (const std::string& word : words_after(vim, "syn keyword " + std::string(group)))
                w.insert(word);
        return w;
    }();
    // The pattern named keyword.control, and the declaration word in a pattern of its own.
    const std::size_t control = grammar.find("\"name\": \"keyword.control.sfortran\"");
    ASSERT_NE(control, std::string::npos);
    const std::size_t match = grammar.rfind("\"match\"", control);
    std::set<std::string> grammar_words =
        alternatives_after(grammar.substr(match, control - match), "(?i)\\\\b(?:");
    ASSERT_NE(grammar.find("\"(?i)\\\\bstring\\\\b\""), std::string::npos);
    grammar_words.insert("string");

    for (const auto& [editor, words] :
         {std::pair{"vim", vim_words}, std::pair{"TextMate", grammar_words}}) {
        SCOPED_TRACE(editor);
        std::set<Code> found;
        for (const std::string& w : words) {
            const Code code = statement_of(w);
            if (statement_codes.count(code) > 0) {
                found.insert(code);
            } else {
                ADD_FAILURE() << w << " is no statement word";
            }
        }
        EXPECT_EQ(found, statement_codes);
    }

    std::set<std::string> vim_macros = words_after(vim, "syn keyword sfortranDefine");
    for (const std::string& w : words_after(vim, "syn keyword sfortranBuiltin"))
        vim_macros.insert(w);
    EXPECT_EQ(vim_macros, builtins);
    const std::size_t macros = grammar.find("\"macros\": {");
    ASSERT_NE(macros, std::string::npos);
    const std::size_t after = grammar.find("\n    },", macros);
    std::set<std::string> grammar_macros =
        alternatives_after(grammar.substr(macros, after - macros), "\"\\\\b(?:");
    EXPECT_EQ(grammar_macros, builtins);
}

}  // namespace
}  // namespace pp
