// The dependency file: a Make rule naming the output and every file the run read, each once, in
// the order opened, escaped for Make and Ninja; written after runs with errors, not when the run
// could not start.
#include "app/dependency_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "files/disk_file_slots.h"
#include "tests/support/build_support.h"
#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;

struct Run {
    test::Translation result;
    MemoryFileSlots files;  // after the run
};

// One run of `input` into `output` with the dependency file `depfile`; returns the exit status
// and leaves what went to standard error in `console`.
int run_with_depfile(FileSlots& files, const std::string& input, const std::string& output,
                     const std::string& depfile, std::string& console) {
    Settings settings = dialogue_settings(input, output, "");
    settings.depfile = depfile;
    auto t = std::make_unique<Translator>(files);
    std::ostringstream err;
    int status = t->run(settings, err);
    console = err.str();
    return status;
}

// Translates `source` as "in.r" into "out.f" with the dependency file "out.d".
Run translate(const std::string& source, MemoryFileSlots files = {},
              std::string_view std_defs_name = "", std::vector<std::string> folders = {}) {
    files.files["in.r"] = source;
    Settings settings = test::run_settings(std_defs_name);
    settings.include_folders = std::move(folders);
    settings.depfile = "out.d";
    Run run;
    run.result = test::translate_with(settings, files);
    run.files = std::move(files);
    return run;
}

TEST(DependencyFile, NamesEachFileReadOnceInTheOrderOpened) {
    MemoryFileSlots files;
    files.files["defs.r"] = lines({"include common.inc"});
    files.files["common.inc"] = lines({"define(N,1)"});
    files.files["b.inc"] = lines({"include common.inc", "y = N"});
    auto run = translate(lines({"include b.inc", "include common.inc", "x = 1"}), files, "defs.r");
    EXPECT_EQ(run.result.status, 0) << run.result.console;
    EXPECT_EQ(run.files.files["out.d"], lines({"out.f: in.r defs.r common.inc b.inc", "",
                                               "defs.r:", "", "common.inc:", "", "b.inc:"}));
}

TEST(DependencyFile, IncludesAreNamedByThePathThatOpened) {
    MemoryFileSlots files;
    files.files["inc/c.inc"] = lines({"y = 2"});
    auto run = translate(lines({"include c.inc", "x = 1"}), files, "", {"inc"});
    EXPECT_EQ(run.files.files["out.d"], lines({"out.f: in.r inc/c.inc", "", "inc/c.inc:"}));
}

TEST(DependencyFile, WrittenAlsoWhenTheSourceHadErrors) {
    MemoryFileSlots files;
    files.files["c.inc"] = lines({"y = 2"});
    auto run = translate(lines({"include missing.inc", "include c.inc"}), files);
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.files.files["out.d"], lines({"out.f: in.r c.inc", "", "c.inc:"}));
}

TEST(DependencyFile, WrittenAlsoWhenAFatalReportStoppedTheRun) {
    std::string source;
    for (int i = 0; i < CONSTRUCT_STACK_CAPACITY; ++i) source += "{\n";
    auto run = translate(source);
    EXPECT_EQ(run.result.status, 2);
    EXPECT_EQ(run.result.output,
              lines({"error at line " + std::to_string(CONSTRUCT_STACK_CAPACITY) +
                     ": STACK OVERFLOW IN PARSER."}));
    EXPECT_EQ(run.files.files["out.d"], lines({"out.f: in.r"}));
}

TEST(DependencyFile, NotWrittenWhenTheRunCouldNotStart) {
    MemoryFileSlots files;
    std::string console;
    EXPECT_EQ(run_with_depfile(files, "missing.r", "out.f", "out.d", console), 2);
    files.files["in.r"] = "x = 1\n";
    // The output cannot be created.
    EXPECT_EQ(run_with_depfile(files, "in.r", "", "out.d", console), 2);
    EXPECT_EQ(files.files.count("out.d"), 0u);
}

TEST(DependencyFile, RefusedBeforeAnythingIsWrittenWhenItNamesTheInputOrOutput) {
    for (const char* path : {"in.r", "out.f"}) {
        MemoryFileSlots files;
        files.files["in.r"] = "x = 1\n";
        std::string console;
        EXPECT_EQ(run_with_depfile(files, "in.r", "out.f", path, console), 2);
        EXPECT_EQ(console, "preprocessor: the dependency file '" + std::string(path) +
                               "' is the input or the output file\n");
        EXPECT_EQ(files.files["in.r"], "x = 1\n");
        EXPECT_EQ(files.files.count("out.f"), 0u);
    }
}

TEST(DependencyFile, NotWrittenOverAFileTheRunRead) {
    MemoryFileSlots files;
    files.files["out.d"] = "y = 2\n";
    auto run = translate(lines({"include out.d"}), files);
    EXPECT_EQ(run.result.status, 2);
    EXPECT_EQ(run.result.console,
              "preprocessor: the dependency file 'out.d' is a file the run read\n");
    EXPECT_EQ(run.files.files["out.d"], "y = 2\n");
    EXPECT_EQ(run.result.output, "") << "no output without its rule";
}

TEST(DependencyFile, TooManyFilesGiveNoIncompleteRule) {
    MemoryFileSlots files;
    std::string source;
    for (int k = 0; k < DEPENDENCY_NAME_CAPACITY; ++k) {
        std::string name = "f" + std::to_string(k);
        files.files[name] = "";
        source += "include " + name + "\n";
    }
    auto run = translate(source, files);
    EXPECT_EQ(run.result.status, 2);
    EXPECT_EQ(run.result.console,
              "preprocessor: too many files were read to list them in the dependency file "
              "'out.d'\n");
    EXPECT_EQ(run.files.files.count("out.d"), 0u);
}

TEST(DependencyFile, NamesEscapedForMakeAndNinja) {
    MemoryFileSlots files;
    files.files["my file#1$.r"] = "x = 1\n";
    std::string console;
    EXPECT_EQ(run_with_depfile(files, "my file#1$.r", "out dir/$x.f", "out.d", console), 0);
    EXPECT_EQ(files.files["out.d"], lines({"out\\ dir/$$x.f: my\\ file\\#1$$.r"}));
}

// An unescaped colon in a prerequisite reads to Make as a second rule separator ("multiple
// target patterns"); both Make and Ninja read "\:" as a colon of the name.
TEST(DependencyFile, ColonsInNamesEscaped) {
    MemoryFileSlots files;
    files.files["a:b.r"] = "include \"c:d.inc\"\n";
    files.files["c:d.inc"] = "x = 1\n";
    std::string console;
    EXPECT_EQ(run_with_depfile(files, "a:b.r", "o:ut.f", "out.d", console), 0) << console;
    EXPECT_EQ(files.files["out.d"], lines({"o\\:ut.f: a\\:b.r c\\:d.inc", "", "c\\:d.inc:"}));
}

// Each file but the input gets an empty rule, as compilers write them with -MP: Make then takes a
// deleted or renamed include as changed rather than stopping with "No rule to make target". Read
// from standard input, the input is named nowhere, and every file read gets its rule.
TEST(DependencyFile, AnEmptyRuleForEveryFileButTheInput) {
    MemoryFileSlots files;
    files.files["defs.r"] = "define(N,1)\n";
    files.files["a my.inc"] = "x = N\n";
    files.standard_input = "include \"a my.inc\"\n";
    Settings settings = test::run_settings("defs.r");
    settings.input_is_stdin = true;
    settings.input.clear();
    settings.depfile = "out.d";
    test::translate_with(settings, files);
    EXPECT_EQ(files.files["out.d"],
              lines({"out.f: defs.r a\\ my.inc", "", "defs.r:", "", "a\\ my.inc:"}));
}

// Translates a source that includes files named by `names` (in that order); returns the rule.
std::string rule_for(const std::vector<std::string>& names) {
    MemoryFileSlots files;
    std::string source;
    for (const std::string& name : names) {
        files.files[name] = "";
        source += "include " + name + "\n";
    }
    return translate(source, files).files.files["out.d"];
}

TEST(DependencyFile, LongListsContinueOnLinesEndingInABackslash) {
    // "out.f: in.r", two names of 20 characters and one of 22 make 76 columns; with the " \"
    // that ends the line, 78: the limit. The next name goes on the next line, after a blank.
    const std::string a = std::string(16, 'a') + ".inc", b = std::string(16, 'b') + ".inc";
    const std::string c22 = std::string(18, 'c') + ".inc", d = "d.inc";
    EXPECT_EQ(rule_for({a, b, c22, d}), "out.f: in.r " + a + " " + b + " " + c22 + " \\\n " + d +
                                            "\n\n" + a + ":\n\n" + b + ":\n\n" + c22 + ":\n\n" + d +
                                            ":\n");
    // One character more and the third name goes on the next line too.
    const std::string c23 = std::string(19, 'c') + ".inc";
    EXPECT_EQ(rule_for({a, b, c23, d}), "out.f: in.r " + a + " " + b + " \\\n " + c23 + " " + d +
                                            "\n\n" + a + ":\n\n" + b + ":\n\n" + c23 + ":\n\n" + d +
                                            ":\n");
}

TEST(DependencyFile, NothingRecordedWithoutADependencyFile) {
    DependencyFile deps;
    deps.record("a.r");
    EXPECT_EQ(deps.rule("out.f"), "out.f:\n");
    deps.set_enabled(true);
    deps.record_input("a.r");
    deps.record("a.r");
    EXPECT_EQ(deps.rule("out.f"), "out.f: a.r\n");
}

TEST(DependencyFile, FailureToWriteItIsReported) {
    test::TempDir dir;
    const std::string input = dir.write("in.r", "x = 1\n");
    const std::string path = dir.path + "/missing/out.d";
    DiskFileSlots files;
    std::string console;
    EXPECT_EQ(run_with_depfile(files, input, dir.path + "/out.f", path, console), 2);
    EXPECT_EQ(console, "preprocessor: cannot write dependency file '" + path +
                           "': No such file or directory\n");
    EXPECT_FALSE(dir.exists("out.f")) << "no output without its rule";
}

// A dependency file that cannot be written completely is not kept half-written: the old rule
// stays (the build's view of the dependencies is then the last complete one), and the failure is
// reported once. The output is not placed either: in place without its rule, it would look up to
// date to Make, which would never write the rule again.
TEST(DependencyFile, OneThatCannotBeWrittenLeavesTheOldRule) {
    MemoryFileSlots files;
    files.files["out.d"] = "out.f: in.r old.inc\n";
    files.failing_writes["out.d"] = 0;
    auto run = translate("x = 1\n", files);
    EXPECT_EQ(run.result.status, 2);
    EXPECT_EQ(run.result.console,
              "preprocessor: cannot write dependency file 'out.d': No space left on device\n");
    EXPECT_EQ(run.files.files["out.d"], "out.f: in.r old.inc\n");
    EXPECT_EQ(run.result.output, "");

    test::TempDir dir;
    const std::string input = dir.write("in.r", "x = 1\n");
    DiskFileSlots disk;
    std::string console;
    EXPECT_EQ(run_with_depfile(disk, input, dir.path + "/out.f", "/dev/full", console), 2);
    EXPECT_EQ(console,
              "preprocessor: cannot write dependency file '/dev/full': No space left on device\n");
}

// The dependency file may not be a file the run reads or writes under another name or through a
// link: the run is refused before anything is written, and the file is left as it was.
TEST(DependencyFile, RefusedWhenItIsAFileOfTheRunByAnotherName) {
    const struct {
        const char* what;
        const char* depfile;  // in the folder of the run
        const char* err;      // after "preprocessor: the dependency file '<path>' "
    } cases[] = {
        {"TheInputByAnotherPath", "./in.r", "is the input or the output file"},
        {"TheInputThroughALink", "link.r", "is the input or the output file"},
        {"TheOutputThroughALink", "out-link.f", "is the input or the output file"},
        {"TheStandardDefinitionsFile", "./defs.r", "is a file the run read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string input = dir.write("in.r", "x = 1\n");
        const std::string defs = dir.write("defs.r", "define(n,1)\n");
        dir.write("out.f", "old\n");
        std::filesystem::create_symlink("in.r", dir.path + "/link.r");
        std::filesystem::create_symlink("out.f", dir.path + "/out-link.f");
        const std::string depfile = dir.path + "/" + c.depfile;
        DiskFileSlots files;
        auto t = std::make_unique<Translator>(files, "");
        Settings settings;
        settings.depfile = depfile;
        settings.input = input;
        settings.output = dir.path + "/out.f";
        settings.std_defs = defs;
        settings.quiet = true;
        std::ostringstream err;
        EXPECT_EQ(t->run(settings, err), 2);
        EXPECT_EQ(err.str(), "preprocessor: the dependency file '" + depfile + "' " + c.err + "\n");
        EXPECT_EQ(dir.read("in.r"), "x = 1\n");
        EXPECT_EQ(dir.read("defs.r"), "define(n,1)\n");
        EXPECT_EQ(dir.read("out.f"), "old\n");
    }
}

}  // namespace
}  // namespace pp

namespace pp {
namespace {

// Included files whose names hold what a rule must escape, and an output whose name would make
// the rule a pattern rule: GNU Make and Ninja read every name of the rule the program writes as
// the file it is.
struct EscapedNames {
    test::TempDir dir;
    EscapedNames() {
        dir.write("a b.inc", "x = 1\n");
        dir.write("c#d.inc", "y = 2\n");
        dir.write("e$f.inc", "z = 3\n");
        dir.write("g\\ h.inc", "w = 4\n");
        dir.write("in.r",
                  "include \"a b.inc\"\ninclude \"c#d.inc\"\ninclude \"e$f.inc\"\n"
                  "include \"g\\ h.inc\"\n");
    }
    int run(const std::string& command) const {
        return test::run_logged("cd " + test::quoted(dir.path) + " && " + command,
                                dir.path + "/log.txt");
    }
    std::string log() const { return dir.read("log.txt"); }
};

TEST(DependencyFile, MakeReadsTheNamesAsWritten) {
    PP_NEED_TOOL("make");
    EscapedNames names;
    names.dir.write("Makefile", "all: out%1.f\n-include out.d\nout\\%1.f:\n\t'" PREPROCESSOR_BINARY
                                "' in.r -o '$@' --depfile out.d\n");
    ASSERT_EQ(names.run("make -s"), 0) << names.log();
    EXPECT_EQ(names.dir.read("out%1.f"),
              lines({"      X = 1", "      Y = 2", "      Z = 3", "      W = 4"}));
    EXPECT_EQ(names.run("make -q all"), 0) << "up to date: " << names.log();
    // Each included file, once newer, makes the output out of date: Make took its name whole.
    for (const char* name : {"a b.inc", "c#d.inc", "e$f.inc", "g\\ h.inc"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(names.run("sleep 0.01; touch " + test::quoted(name)), 0);
        EXPECT_EQ(names.run("make -q all"), 1) << names.log();
        ASSERT_EQ(names.run("make -s"), 0) << names.log();
    }
}

TEST(DependencyFile, NinjaReadsTheNamesAsWritten) {
    PP_NEED_TOOL("ninja");
    EscapedNames names;
    names.dir.write("build.ninja", "rule pp\n  command = '" PREPROCESSOR_BINARY
                                   "' in.r -o $out --depfile $out.d\n  depfile = $out.d\n"
                                   "  deps = gcc\nbuild out%1.f: pp in.r\n");
    ASSERT_EQ(names.run("ninja"), 0) << names.log();
    ASSERT_EQ(names.run("ninja -t deps"), 0) << names.log();
    const std::string deps = names.log();
    const std::string listed = deps.substr(deps.find('\n') + 1);
    EXPECT_EQ(listed, "    in.r\n    a b.inc\n    c#d.inc\n    e$f.inc\n    g\\ h.inc\n\n");
}

}  // namespace
}  // namespace pp
