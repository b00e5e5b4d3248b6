// Faults met when the program was tried as a new user would, each run through the built program:
// label and level limits, folders and devices where a source is expected, output files that must
// never be left half-written.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace pp {
namespace {

using test::lines;
using test::TempDir;

struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs the program in `dir` with `input` and `output` given to the dialogue; the prompts go to
// stdout.txt, standard error is returned. `shell` runs first in the same shell.
ProgramRun run_dialogue(const TempDir& dir, const std::string& input, const std::string& output,
                        const std::string& shell = "") {
    dir.write("dialogue.txt", "'" + input + "'\n'" + output + "'\n");
    const std::string command = "cd '" + dir.path + "' || exit 9; " + shell +
                                "'" PREPROCESSOR_BINARY "' <dialogue.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ProgramRun r;
    EXPECT_TRUE(WIFEXITED(raw)) << command;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = dir.read("stderr.txt");
    return r;
}

// 39000 one-line ifs need labels up to 100999. The last one that fits takes 99998 and 99999; the
// next stops the run at its line.
TEST(Faults, LabelsPast99999StopTheRun) {
    TempDir dir;
    std::string source, expected;
    for (int i = 0; i < 39000; ++i) source += "if (x) y = 1\n";
    for (int label = 23000; label <= 99998; label += 2) {
        expected += "      IF(.NOT.(X))GOTO " + std::to_string(label) + "\n";
        expected += "      Y = 1\n";
        expected += std::to_string(label) + " CONTINUE\n";
    }
    expected += "error at line 38501: TOO MANY LABELS.\n";
    dir.write("in.r", source);
    ProgramRun r = run_dialogue(dir, "in.r", "out.f");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(dir.read("out.f") == expected) << "the output's last lines differ";
}

TEST(Faults, BreakAndNextLevelsWrapIn32Bits) {
    TempDir dir;
    dir.write("in.r", "while (a) {\nbreak 2147483648\nnext 2147483648\n}\n");
    ProgramRun r = run_dialogue(dir, "in.r", "out.f");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("out.f"),
              lines({"23000 IF(.NOT.(A))GOTO 23001", "error at line 2: ILLEGAL BREAK.",
                     "error at line 3: ILLEGAL NEXT.", "      GOTO 23000", "23001 CONTINUE"}));
}

// ---- what a source may be ----

// A folder or a device is no source: an include of one is an include that cannot be opened, and
// translation goes on. A FIFO is read like a file.
TEST(Faults, IncludeOfAFolderOrADeviceCannotBeOpened) {
    TempDir dir;
    std::filesystem::create_directory(dir.path + "/d");
    ASSERT_EQ(::mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
    dir.write("in.r",
              "x = 1\ninclude d\ninclude \"/dev/zero\"\ninclude \"/dev/null\"\n"
              "include fifo\nz = 3\n");
    ProgramRun r = run_dialogue(dir, "in.r", "out.f", "printf 'y = 2\\n' >fifo & ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("out.f"),
              lines({"      X = 1", "error at line 2: CAN'T OPEN INCLUDE.",
                     "error at line 3: CAN'T OPEN INCLUDE.", "error at line 4: CAN'T OPEN INCLUDE.",
                     "      Y = 2", "      Z = 3"}));
}

TEST(Faults, InputThatIsAFolderOrADeviceIsNamedOnStandardError) {
    const struct {
        const char* input;
        const char* err;
    } cases[] = {
        {"d", "preprocessor: cannot open input file 'd': Is a directory\n"},
        {"/dev/zero", "preprocessor: cannot open input file '/dev/zero': Not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TempDir dir;
        std::filesystem::create_directory(dir.path + "/d");
        ProgramRun r = run_dialogue(dir, c.input, "out.f");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(dir.exists("out.f"));
    }
}

// ---- output that is never half-written ----

// The names in a folder besides the run's own files, sorted: a temporary file left behind shows.
std::string entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        std::string name = e.path().filename().string();
        if (name != "dialogue.txt" && name != "stdout.txt" && name != "stderr.txt")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

// The output replaces the old file in one step: a second name for the old file still shows the
// old text, the new file has the old one's permissions, and nothing else is left in the folder.
TEST(Faults, OutputReplacesTheOldFileInOneStep) {
    TempDir dir;
    dir.write("in.r", "x = 1\n");
    dir.write("out.f", "old\n");
    ASSERT_EQ(::chmod((dir.path + "/out.f").c_str(), 0640), 0);
    ASSERT_EQ(::link((dir.path + "/out.f").c_str(), (dir.path + "/old.f").c_str()), 0);
    ProgramRun r = run_dialogue(dir, "in.r", "out.f");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("out.f"), lines({"      X = 1"}));
    EXPECT_EQ(dir.read("old.f"), "old\n");
    struct stat st {};
    ASSERT_EQ(::stat((dir.path + "/out.f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir), "in.r old.f out.f ");
}

// A link named as the output stays a link; the file it points to gets the output, also through a
// chain of links, a relative one among them, and when that file does not exist yet.
TEST(Faults, OutputThroughASymbolicLinkReplacesTheFileItPointsTo) {
    TempDir dir;
    dir.write("in.r", "x = 1\n");
    std::filesystem::create_directory(dir.path + "/sub");
    dir.write("sub/real.f", "old\n");
    std::filesystem::create_symlink("sub/real.f", dir.path + "/link.f");
    std::filesystem::create_symlink(dir.path + "/link.f", dir.path + "/chain.f");
    std::filesystem::create_symlink("new.f", dir.path + "/sub/dangling.f");
    for (const char* name : {"link.f", "chain.f", "sub/dangling.f"}) {
        SCOPED_TRACE(name);
        dir.write("sub/real.f", "old\n");
        ProgramRun r = run_dialogue(dir, "in.r", name);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path + "/" + name));
        EXPECT_EQ(dir.read(name), lines({"      X = 1"}));
    }
    EXPECT_EQ(dir.read("sub/new.f"), lines({"      X = 1"}));
    EXPECT_EQ(entries(dir), "chain.f in.r link.f sub ");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path + "/sub"),
                            std::filesystem::directory_iterator()),
              3);
}

// A device or a FIFO is written directly and stays what it is.
TEST(Faults, OutputToADeviceOrAFifoIsWrittenDirectly) {
    TempDir dir;
    dir.write("in.r", "x = 1\n");
    ASSERT_EQ(::mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
    ProgramRun r = run_dialogue(dir, "in.r", "/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    r = run_dialogue(dir, "in.r", "fifo", "(cat fifo >got.f; touch done) & ");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path + "/fifo"));
    // The reader has the whole output once the writer closed its end.
    for (int i = 0; i < 1000 && !dir.exists("done"); ++i) ::usleep(10000);
    EXPECT_EQ(dir.read("got.f"), lines({"      X = 1"}));
}

// A write that fails (a full device; a file size limit, which fails as a full disk does) ends the
// run with one line on standard error and status 2; a replaced file is left as it was, and no
// temporary file stays behind.
TEST(Faults, OutputThatCannotBeWrittenLeavesTheOldFile) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < 20000; ++i) source += "x = 1\n";
    dir.write("in.r", source);
    ProgramRun r = run_dialogue(dir, "in.r", "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "preprocessor: cannot write /dev/full: No space left on device\n");

    dir.write("out.f", "old\n");
    r = run_dialogue(dir, "in.r", "out.f", "ulimit -f 64; trap '' XFSZ; ");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "preprocessor: cannot write out.f: File too large\n");
    EXPECT_EQ(dir.read("out.f"), "old\n");
    EXPECT_EQ(entries(dir), "in.r out.f ");
}

// ---- the file faults users meet, as a table ----

struct FileFault {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // created before the run
    std::string setup;    // shell commands run in the folder before the program
    std::string command;  // the run, PP standing for the program
    bool unprivileged;    // run as an ordinary user, so that permissions hold (also for root)
    int status;
    std::string err;          // standard error, whole
    std::string output_name;  // the output file
    bool output_exists;
    std::string output;             // its content
    std::string depfile_name = "";  // the dependency file, when the run names one
    bool depfile_exists = false;    //
    std::string depfile = "";       // its content
};
void PrintTo(const FileFault& c, std::ostream* os) {
    *os << c.what;
}

// What a folder holds, every entry below it by its path: the content of a file, the target of a
// link, or the kind of anything else. Read through descriptors, so that paths longer than the
// system takes whole are read too; a FIFO or a device is never opened.
void snapshot(int folder, const std::string& prefix, std::map<std::string, std::string>& out) {
    DIR* d = ::fdopendir(folder);
    if (d == nullptr) {
        ::close(folder);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = prefix + name;
        struct stat st {};
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            out[path] = "folder";
            int sub = ::openat(::dirfd(d), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0) snapshot(sub, path + "/", out);
        } else if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            ssize_t n = ::readlinkat(::dirfd(d), name.c_str(), target, sizeof target);
            out[path] = "link to " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else if (S_ISREG(st.st_mode)) {
            std::string content = "file ";
            int fd = ::openat(::dirfd(d), name.c_str(), O_RDONLY | O_CLOEXEC);
            char buffer[1 << 16];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                content.append(buffer, static_cast<std::size_t>(n));
            if (fd >= 0) ::close(fd);
            out[path] = content;
        } else {
            out[path] = "special";
        }
    }
    ::closedir(d);
}

std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> all;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) snapshot(fd, "", all);
    return all;
}

class FileFaults : public ::testing::TestWithParam<FileFault> {};

// Every case ends with the status of the README and its message, the output and the dependency
// file as the row says, and no other file changed, removed or added: the folder is compared
// before and after the run.
TEST_P(FileFaults, GiveAClearMessageAndLoseNoFile) {
    const FileFault& c = GetParam();
    TempDir dir;
    for (const auto& [name, content] : c.files) dir.write(name, content);
    std::string run = c.command;
    run.replace(run.find("PP"), 2, "'" PREPROCESSOR_BINARY "'");
    if (c.unprivileged && ::geteuid() == 0) {
        ::chmod(dir.path.c_str(), 0777);
        run = "setpriv --reuid=65534 --regid=65534 --clear-groups " + run;
    }
    if (!c.setup.empty()) {
        const std::string setup = "cd '" + dir.path + "' || exit 9; " + c.setup;
        ASSERT_EQ(std::system(setup.c_str()), 0) << setup;
    }
    std::map<std::string, std::string> before = snapshot(dir.path);
    const std::string command = "cd '" + dir.path + "' || exit 9; { " + run + "; } 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(dir.read("stderr.txt"), c.err);
    std::map<std::string, std::string> after = snapshot(dir.path);
    after.erase("stderr.txt");
    auto check = [&](const std::string& name, bool exists, const std::string& content) {
        auto found = after.find(name);
        EXPECT_EQ(found != after.end(), exists) << name;
        if (exists && found != after.end()) {
            if (content.size() < 4096) {
                EXPECT_EQ(found->second, "file " + content) << name;
            } else {
                EXPECT_TRUE(found->second == "file " + content)
                    << name << " differs: " << found->second.size() - 5 << " bytes";
            }
        }
        before.erase(name);
        if (found != after.end()) after.erase(found);
    };
    check(c.output_name, c.output_exists, c.output);
    if (!c.depfile_name.empty()) check(c.depfile_name, c.depfile_exists, c.depfile);
    for (const auto& [name, what] : after)
        EXPECT_TRUE(before.count(name) && before[name] == what)
            << name << " appeared or changed: " << what.substr(0, 200);
    for (const auto& [name, what] : before) EXPECT_TRUE(after.count(name)) << name << " went";
}

const std::string ONE_LINE = "x = 1\n";
const std::string ONE_STATEMENT = lines({"      X = 1"});

// An input that translates without a message.
FileFault translates(const char* what, const std::string& source, const std::string& output) {
    return FileFault{what,  {{"in.r", source}}, "", "PP in.r -o out.f", false, 0, "", "out.f", true,
                     output};
}

// A run with the standard definitions file `name`, which cannot be opened: a file error before
// anything is written, also when reports are off.
FileFault std_defs_refused(const char* what, const std::string& name, const std::string& setup,
                           const std::string& reason, const std::string& quiet = "") {
    return FileFault{
        what,
        {{"in.r", ONE_LINE}, {"out.f", "old\n"}},
        setup,
        "PP " + quiet + "--std-defs " + name + " in.r -o out.f --depfile out.d",
        false,
        2,
        "preprocessor: cannot open standard definitions file '" + name + "': " + reason + "\n",
        "out.f",
        true,
        "old\n",
        "out.d",
        false,
        ""};
}

// An include of `name` between two statements that cannot be opened: reported on standard error
// and in the output, and translation goes on.
FileFault include_refused(const char* what, const std::string& name,
                          std::vector<std::pair<std::string, std::string>> files,
                          const std::string& setup, bool unprivileged) {
    files.emplace_back("in.r", "x = 1\ninclude " + name + "\ny = 2\n");
    return FileFault{
        what, files, setup, "PP in.r -o out.f", unprivileged, 1,
        // The one place searched: the name as written (in.r has no folder).
        lines({"in.r:2:1: error: CAN'T OPEN INCLUDE.", "    2 | include " + name, "      | ^",
               "in.r:2:1: note: not found as '" + name + "' (as written)"}),
        "out.f", true,
        lines({"      X = 1", "error at line 2: CAN'T OPEN INCLUDE.", "      Y = 2"})};
}

// A dependency file that is the input or the output under another name: refused before anything
// is written.
FileFault depfile_refused(const char* what, const std::string& setup, const std::string& name) {
    return FileFault{
        what,
        {{"in.r", ONE_LINE}},
        setup,
        "PP in.r -o out.f --depfile " + name,
        false,
        2,
        "preprocessor: the dependency file '" + name + "' is the input or the output file\n",
        "out.f",
        false,
        ""};
}

INSTANTIATE_TEST_SUITE_P(
    Program, FileFaults,
    ::testing::Values(
        // The input.
        FileFault{"InputMissing",
                  {},
                  "",
                  "PP gone.r -o out.f",
                  false,
                  2,
                  "preprocessor: cannot open input file 'gone.r': No such file or directory\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"InputUnreadable",
                  {{"in.r", ONE_LINE}},
                  "chmod 000 in.r; ",
                  "PP in.r -o out.f",
                  true,
                  2,
                  "preprocessor: cannot open input file 'in.r': Permission denied\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"InputFolder",
                  {},
                  "mkdir d; ",
                  "PP d -o out.f",
                  false,
                  2,
                  "preprocessor: cannot open input file 'd': Is a directory\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"InputFifo",
                  {},
                  "mkfifo p; printf 'x = 1\\n' >p & ",
                  "PP p -o out.f",
                  false,
                  0,
                  "",
                  "out.f",
                  true,
                  ONE_STATEMENT},
        translates("InputEmpty", "", ""),
        translates("InputWithoutFinalLineEnd", "x = 1\ny = 2",
                   lines({"      X = 1", "      Y = 2"})),
        // NUL and bytes above 127 are characters like any other: they come out as they were,
        // letters among them upper-cased, quoted text counted in bytes.
        translates("InputWithNulBytes", std::string("x = 1\0y\n", 8),
                   std::string("      X = 1\0Y\n", 14)),
        translates("InputWithBytesAbove127", "y = 'gr\xc3\xbc\xc3\x9f'\nz = \xe9t\xe9\n",
                   lines({"      Y = 6Hgr\xc3\xbc\xc3\x9f", "      Z = \xe9T\xe9"})),
        // Line ends of other systems: a carriage return alone ends a line as well.
        translates("InputWithCarriageReturnLineEnds", "x = 1\ry = 2\r",
                   lines({"      X = 1", "      Y = 2"})),
        // A standard definitions file that is no file is one that cannot be opened: the run
        // says so and goes on.
        std_defs_refused("StandardDefinitionsFolder", "d", "mkdir d; ", "Is a directory"),
        std_defs_refused("StandardDefinitionsDevice", "/dev/zero", "", "Not a regular file"),
        std_defs_refused("StandardDefinitionsMissing", "nosuch.defs", "",
                         "No such file or directory"),
        std_defs_refused("StandardDefinitionsMissingQuiet", "nosuch.defs", "",
                         "No such file or directory", "-q "),
        // The output.
        FileFault{"OutputInAMissingFolder",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -o no/such/out.f",
                  false,
                  2,
                  "preprocessor: cannot create output file 'no/such/out.f': No such file or "
                  "directory\n",
                  "no/such/out.f",
                  false,
                  ""},
        // A reply that names no file (a slash ends a reply) is refused before anything is
        // translated, as a name that cannot be created.
        FileFault{"DialogueOutputNameEmpty",
                  {{"in.r", ONE_LINE}},
                  "",
                  "printf 'in.r\\n/out.f\\n' | PP >/dev/null",
                  false,
                  2,
                  "preprocessor: cannot create output file '': No such file or directory\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"OutputFileNotWritable",
                  {{"in.r", ONE_LINE}, {"out.f", "old\n"}},
                  "chmod 444 out.f; ",
                  "PP in.r -o out.f",
                  true,
                  2,
                  "preprocessor: cannot create output file 'out.f': Permission denied\n",
                  "out.f",
                  true,
                  "old\n"},
        FileFault{"OutputFolderNotWritable",
                  {{"in.r", ONE_LINE}},
                  "mkdir sub; chmod 555 sub; ",
                  "PP in.r -o sub/out.f",
                  true,
                  2,
                  "preprocessor: cannot create output file 'sub/out.f': Permission denied\n",
                  "sub/out.f",
                  false,
                  ""},
        FileFault{"OutputIsTheInputUnderAnotherName",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -o ./in.r",
                  false,
                  2,
                  "preprocessor: the output file './in.r' is the input file 'in.r'\n",
                  "out.f",
                  false,
                  ""},
        // An included file is found only while translating, when the output is being written:
        // the include is refused, and so is the output at the end, so the include stays whole.
        FileFault{"OutputIsAnIncludedFile",
                  {{"in.r", "include i.inc\nx = 1\n"}, {"i.inc", "y = 2\n"}},
                  "",
                  "PP in.r -o ./i.inc",
                  false,
                  2,
                  lines({"in.r:1:1: error: CAN'T OPEN INCLUDE.", "    1 | include i.inc",
                         "      | ^", "in.r:1:1: note: not found as 'i.inc' (as written)",
                         "preprocessor: the output file './i.inc' is the included file 'i.inc'"}),
                  "i.inc",
                  true,
                  "y = 2\n"},
        FileFault{"OutputIsTheInputThroughASymbolicLink",
                  {{"in.r", ONE_LINE}},
                  "ln -s in.r link.r; ",
                  "PP in.r -o link.r",
                  false,
                  2,
                  "preprocessor: the output file 'link.r' is the input file 'in.r'\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"OutputIsTheInputThroughAHardLink",
                  {{"in.r", ONE_LINE}},
                  "ln in.r hard.r; ",
                  "PP hard.r -o in.r",
                  false,
                  2,
                  "preprocessor: the output file 'in.r' is the input file 'hard.r'\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"OutputIsTheFileOnStandardInput",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP - -o in.r <in.r",
                  false,
                  2,
                  "preprocessor: the output file 'in.r' is the input file '<stdin>'\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"OutputIsTheStandardDefinitionsFile",
                  {{"in.r", ONE_LINE}, {"defs.r", "define(n,1)\n"}},
                  "",
                  "PP --std-defs defs.r in.r -o ./defs.r",
                  false,
                  2,
                  "preprocessor: the output file './defs.r' is the standard definitions file "
                  "'defs.r'\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"OutputDevNull",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -o /dev/null",
                  false,
                  0,
                  "",
                  "out.f",
                  false,
                  ""},
        FileFault{"OutputDevFull",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -o /dev/full",
                  false,
                  2,
                  "preprocessor: cannot write /dev/full: No space left on device\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"StandardOutputDevFull",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r >/dev/full",
                  false,
                  2,
                  "preprocessor: cannot write <stdout>: No space left on device\n",
                  "out.f",
                  false,
                  ""},
        // The dependency file.
        depfile_refused("DependencyFileIsTheInputThroughALink", "ln -s in.r link.d; ", "link.d"),
        FileFault{"DependencyFileDevFull",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -o out.f --depfile /dev/full",
                  false,
                  2,
                  "preprocessor: cannot write dependency file '/dev/full': No space left on "
                  "device\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"DependencyFileThroughALink",
                  {{"in.r", ONE_LINE}, {"real.d", "old\n"}},
                  "ln -s real.d out.d; ",
                  "PP in.r -o out.f --depfile out.d",
                  false,
                  0,
                  "",
                  "out.f",
                  true,
                  ONE_STATEMENT,
                  "real.d",
                  true,
                  "out.f: in.r\n"},
        // The dependency file and the output are one path, written alike, before either is there.
        depfile_refused("DependencyFileIsTheOutputNotYetThere", "", "./out.f"),
        depfile_refused("DependencyFileIsADanglingLinkToTheOutput", "ln -s out.f link.d; ",
                        "link.d"),
        FileFault{"DependencyFileInAMissingFolder",
                  {{"in.r", ONE_LINE}, {"out.f", "old\n"}},
                  "",
                  "PP in.r -o out.f --depfile nodir/out.d",
                  false,
                  2,
                  "preprocessor: cannot write dependency file 'nodir/out.d': No such file or "
                  "directory\n",
                  "out.f",
                  true,
                  "old\n"},
        // A read that fails in the middle of a run is no answer: the old output stays.
        FileFault{"IncludeThatCannotBeRead",
                  {{"in.r", "x = 1\ninclude \"/proc/self/mem\"\ny = 2\n"}, {"out.f", "old\n"}},
                  "",
                  "PP in.r -o out.f --depfile out.d",
                  false,
                  2,
                  "preprocessor: cannot read /proc/self/mem: Input/output error\n",
                  "out.f",
                  true,
                  "old\n",
                  "out.d",
                  false,
                  ""},
        FileFault{"StandardInputIsAFolder",
                  {{"out.f", "old\n"}},
                  "mkdir d; ",
                  "PP - -o out.f --depfile out.d <d",
                  false,
                  2,
                  "preprocessor: cannot read <stdin>: Is a directory\n",
                  "out.f",
                  true,
                  "old\n",
                  "out.d",
                  false,
                  ""},
        // Names that stand for a descriptor are written through it, as standard output is.
        FileFault{"OutputDevStdoutAppendsToTheLog",
                  {{"in.r", ONE_LINE}, {"log.txt", "earlier\n"}},
                  "",
                  "PP in.r -o /dev/stdout >>log.txt",
                  false,
                  0,
                  "",
                  "log.txt",
                  true,
                  "earlier\n" + ONE_STATEMENT},
        FileFault{"OutputDevStderrAppendsToTheLog",
                  {{"in.r", ONE_LINE}, {"log.txt", "earlier\n"}},
                  "",
                  "PP in.r -o /dev/stderr 2>>log.txt",
                  false,
                  0,
                  "",
                  "log.txt",
                  true,
                  "earlier\n" + ONE_STATEMENT},
        FileFault{"OutputDevStdoutBetweenOtherLines",
                  {{"in.r", ONE_LINE}},
                  "",
                  "{ echo header; PP in.r -o /dev/stdout; echo footer; } >all.txt",
                  false,
                  0,
                  "",
                  "all.txt",
                  true,
                  "header\n" + ONE_STATEMENT + "footer\n"},
        FileFault{"OutputDevStdoutIsAPipe",
                  {{"in.r", ONE_LINE}},
                  "",
                  "{ PP in.r -o /dev/stdout; echo $? >status; } | cat >got.f; "
                  "s=$(cat status); rm status; exit $s",
                  false,
                  0,
                  "",
                  "got.f",
                  true,
                  ONE_STATEMENT},
        FileFault{"OutputLinkToADescriptor",
                  {{"in.r", ONE_LINE}, {"log.txt", "earlier\n"}},
                  "ln -s /proc/self/fd/3 link.f; ",
                  "PP in.r -o link.f --depfile out.d 3>>log.txt",
                  false,
                  0,
                  "",
                  "log.txt",
                  true,
                  "earlier\n" + ONE_STATEMENT,
                  "out.d",
                  true,
                  "link.f: in.r\n"},
        // A link to another process's descriptor of a pipe: the pipe is written.
        FileFault{"OutputLinkToAnotherProcesssPipe",
                  {{"in.r", ONE_LINE}},
                  "",
                  "sleep 1 | cat >got.f & c=$!; sleep 0.2; ln -s /proc/$c/fd/0 link.f; "
                  "PP in.r -o link.f; s=$?; wait $c; rm link.f; exit $s",
                  false,
                  0,
                  "",
                  "got.f",
                  true,
                  ONE_STATEMENT},
        FileFault{
            "FirstLineAfterAByteOrderMarkCutAtItsLastColumn",
            {{"in.r", "\xEF\xBB\xBF" + std::string(132, 'x') + "y\n"}},
            "",
            "PP in.r -o out.f",
            false,
            0,
            // The mark is no part of the line: x is in column 1.
            lines({"in.r:1:133: warning: characters after column 132 are ignored",
                   "    1 | " + std::string(132, 'x'), "      | " + std::string(132, ' ') + "^"}),
            "out.f",
            true,
            lines({"      " + std::string(66, 'X'), "     *" + std::string(66, 'X')})},
        FileFault{"OutputDevFdOfAClosedDescriptor",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -o /dev/fd/7 7>&-",
                  false,
                  2,
                  "preprocessor: cannot create output file '/dev/fd/7': Bad file descriptor\n",
                  "out.f",
                  false,
                  ""},
        // Standard output that is a file the run reads would read its own output back.
        FileFault{"StandardOutputIsTheInput",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r >>in.r",
                  false,
                  2,
                  "preprocessor: the output file '<stdout>' is the input file 'in.r'\n",
                  "in.r",
                  true,
                  ONE_LINE},
        FileFault{"StandardOutputIsTheFileOnStandardInput",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP - <in.r >>in.r",
                  false,
                  2,
                  "preprocessor: the output file '<stdout>' is the input file '<stdin>'\n",
                  "in.r",
                  true,
                  ONE_LINE},
        FileFault{"StandardOutputIsTheStandardDefinitionsFile",
                  {{"in.r", ONE_LINE}, {"defs.r", "define(n,1)\n"}},
                  "",
                  "PP --std-defs defs.r in.r >>defs.r",
                  false,
                  2,
                  "preprocessor: the output file '<stdout>' is the standard definitions file "
                  "'defs.r'\n",
                  "defs.r",
                  true,
                  "define(n,1)\n"},
        // The dialogue refuses a name longer than a reply holds, rather than cut it to another.
        FileFault{"DialogueReplyTooLong",
                  {{"in.r", ONE_LINE},
                   {"replies", "in.r\n" + std::string(256, 'a') + "\n"},
                   {std::string(255, 'a'), "other\n"}},
                  "",
                  "PP <replies >/dev/null",
                  false,
                  2,
                  "\npreprocessor: the output file name is longer than 255 characters\n",
                  "out.f",
                  false,
                  ""},
        // Names in the dependency rule, as Make and Ninja read them.
        FileFault{"DependencyRuleEscapesPercentTabAndBackslashBlank",
                  {{"a\\ b.r", ONE_LINE}},
                  "",
                  "PP 'a\\ b.r' -o 'out%\t1.f' --depfile out.d",
                  false,
                  0,
                  "",
                  "out%\t1.f",
                  true,
                  ONE_STATEMENT,
                  "out.d",
                  true,
                  "out\\%\\\t1.f: a\\\\\\ b.r\n"},
        FileFault{"DependencyRuleCannotHoldALineFeed",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -o 'a\nb.f' --depfile out.d",
                  false,
                  2,
                  "preprocessor: the output file's name cannot be written in a dependency file: "
                  "it holds a line feed (see 'preprocessor --help')\n",
                  "a\nb.f",
                  false,
                  "",
                  "out.d",
                  false,
                  ""},
        FileFault{"DependencyRuleCannotHoldASemicolon",
                  {{"a;b.r", ONE_LINE}},
                  "",
                  "PP 'a;b.r' -o out.f --depfile out.d",
                  false,
                  2,
                  "preprocessor: the input file's name cannot be written in a dependency file: "
                  "it holds ';' (see 'preprocessor --help')\n",
                  "out.f",
                  false,
                  "",
                  "out.d",
                  false,
                  ""},
        FileFault{"DependencyRuleCannotHoldAnIncludedNameWithABar",
                  {{"in.r", "include \"a|b\"\n"}, {"a|b", ONE_LINE}, {"out.f", "old\n"}},
                  "",
                  "PP in.r -o out.f --depfile out.d",
                  false,
                  2,
                  "preprocessor: cannot write dependency file 'out.d': the name 'a|b' holds "
                  "'|'\n",
                  "out.f",
                  true,
                  "old\n",
                  "out.d",
                  false,
                  ""},
        // A line marker names a file whose name holds a line end on one line.
        FileFault{"LineMarkerOfANameWithALineFeed",
                  {{"a\nb.r", ONE_LINE}},
                  "",
                  "PP 'a\nb.r' -o out.f --line-markers",
                  false,
                  0,
                  "",
                  "out.f",
                  true,
                  lines({"# 1 \"a\\012b.r\"", "      X = 1"})},
        // The command line.
        FileFault{"DoubleDashMakesAnOptionAnOperand",
                  {{"in.r", ONE_LINE}},
                  "",
                  "PP in.r -- -o",
                  false,
                  2,
                  "preprocessor: more than one input: 'in.r' and '-o' (see 'preprocessor "
                  "--help')\n",
                  "out.f",
                  false,
                  ""},
        FileFault{"DoubleDashBeforeAnInputNamedLikeAnOption",
                  {{"-x.r", ONE_LINE}},
                  "",
                  "PP -o out.f -- -x.r",
                  false,
                  0,
                  "",
                  "out.f",
                  true,
                  ONE_STATEMENT},
        // A byte-order mark starts a source file, and is no part of its first line.
        FileFault{"SourcesStartingWithAByteOrderMark",
                  {{"in.r", "\xEF\xBB\xBFinclude i\nx = n\n"},
                   {"i", "\xEF\xBB\xBFy = 2\n"},
                   {"defs",
                    "\xEF\xBB\xBF"
                    "define(n,3)\n"}},
                  "",
                  "PP --std-defs defs in.r -o out.f",
                  false,
                  0,
                  "",
                  "out.f",
                  true,
                  lines({"      Y = 2", "      X = 3"})},
        FileFault{"StandardInputStartingWithAByteOrderMark",
                  {{"in.r", "\xEF\xBB\xBF" + std::string(78, 'x') + "yz\n"}},
                  "",
                  "PP - -o out.f <in.r",
                  false,
                  0,
                  "",
                  "out.f",
                  true,
                  lines({"      " + std::string(66, 'X'), "     *" + std::string(12, 'X') + "YZ"})},
        // Included files.
        include_refused("IncludeMissing", "gone", {}, "", false),
        include_refused("IncludeFolder", "d", {}, "mkdir d; ", false),
        include_refused("IncludeUnreadable", "inc", {{"inc", "z\n"}}, "chmod 000 inc; ", true),
        // A file that includes itself is read at each level that is allowed; the include past
        // the deepest stops the run.
        FileFault{"IncludeOfItself",
                  {{"in.r", "include a\ny = 2\n"}, {"a", "x = 1\ninclude a\n"}},
                  "",
                  "PP in.r -o out.f",
                  false,
                  2,
                  // The include lines that lead there, innermost first: line 2 of a at every
                  // level but the first, opened by line 1 of in.r.
                  [] {
                      std::string err = "In file included from a:2,\n";
                      for (int k = 2; k < MAX_INCLUDE_DEPTH; ++k)
                          err += "                 from a:2,\n";
                      return err + lines({"                 from in.r:1:",
                                          "a:2:1: fatal error: INCLUDES NESTED TOO DEEPLY.",
                                          "    2 | include a", "      | ^"});
                  }(),
                  "out.f",
                  true,
                  [] {
                      std::string out;
                      for (int k = 0; k < MAX_INCLUDE_DEPTH; ++k) out += "      X = 1\n";
                      return out + lines({"error at line 2 in a: INCLUDES NESTED TOO DEEPLY."});
                  }()},
        // f1 includes f2 and so on: f64, the deepest level, may not include f65.
        FileFault{"IncludesNestedPastTheDepth",
                  [] {
                      std::vector<std::pair<std::string, std::string>> files{
                          {"in.r", "include f1\ny = 2\n"}};
                      for (int k = 1; k < MAX_INCLUDE_DEPTH; ++k)
                          files.emplace_back("f" + std::to_string(k),
                                             "include f" + std::to_string(k + 1) + "\n");
                      files.emplace_back("f64", "x = 1\ninclude f65\n");
                      files.emplace_back("f65", "z = 3\n");
                      return files;
                  }(),
                  "", "PP in.r -o out.f", false, 2,
                  [] {
                      // f64 is included from line 1 of f63, and so on down to in.r.
                      std::string err = "In file included from f63:1,\n";
                      for (int k = MAX_INCLUDE_DEPTH - 2; k >= 1; --k)
                          err += "                 from f" + std::to_string(k) + ":1,\n";
                      return err + lines({"                 from in.r:1:",
                                          "f64:2:1: fatal error: INCLUDES NESTED TOO DEEPLY.",
                                          "    2 | include f65", "      | ^"});
                  }(),
                  "out.f", true,
                  lines({"      X = 1", "error at line 2 in f64: INCLUDES NESTED TOO DEEPLY."})}),
    [](const auto& info) { return std::string(info.param.what); });

// A source of many lines, read from a FIFO that stays open after them, so that the run is still
// going on when the signal `name` reaches it (once its output holds more than a megabyte): the
// old output stays, no temporary file is left, and the exit is the signal's.
FileFault signalled(const char* what, const std::string& name, int number) {
    std::string source;
    for (int i = 0; i < 200000; ++i) source += "x = 1\n";
    return FileFault{what,
                     {{"big.r", source}, {"out.f", "old\n"}},
                     "",
                     "mkfifo p; { cat big.r; exec sleep 60; } >p & w=$!; env --default-signal PP p "
                     "-o out.f --depfile out.d & "
                     "pp=$!; i=0; until [ $(cat out.f.?????? 2>/dev/null | wc -c) -gt 1000000 ] || "
                     "[ $i -gt 3000 ]; do sleep 0.01; i=$((i+1)); done; kill -" +
                         name + " $pp; wait $pp 2>/dev/null; s=$?; kill $w; rm p; exit $s",
                     false,
                     128 + number,
                     "",
                     "out.f",
                     true,
                     "old\n",
                     "out.d",
                     false,
                     ""};
}

// An output path of `length` bytes, just under the longest the system takes: the temporary file
// beside it has a longer path, which is not the system's to refuse.
FileFault long_output_path(const char* what, int length) {
    std::string folder = "l";
    for (int i = 0; i < 16; ++i) folder += "/" + std::string(250, 'd');
    folder += "/" + std::string(length - folder.size() - 12, 'e');
    const std::string path = folder + "/" + std::string(10, 'f');
    return FileFault{what,
                     {{"in.r", ONE_LINE}},
                     "",
                     "mkdir -p " + folder + " && PP in.r -o " + path +
                         " --depfile out.d; s=$?; cat " + path + " >got.f; rm -r l; exit $s",
                     false,
                     0,
                     "",
                     "got.f",
                     true,
                     ONE_STATEMENT,
                     "out.d",
                     true,
                     path + ": in.r\n"};
}

INSTANTIATE_TEST_SUITE_P(Generated, FileFaults,
                         ::testing::Values(signalled("Interrupted", "INT", SIGINT),
                                           signalled("Terminated", "TERM", SIGTERM),
                                           signalled("HungUp", "HUP", SIGHUP),
                                           long_output_path("OutputPathOf4089Bytes", 4089),
                                           long_output_path("OutputPathOf4092Bytes", 4092),
                                           long_output_path("OutputPathOf4095Bytes", 4095)),
                         [](const auto& info) { return std::string(info.param.what); });

// A line of 10 MB is read through the same fixed buffers as any other: its characters after
// column 80 are dropped (and said so), and the program needs no more memory for it.
long peak_memory_kb(const std::string& command) {
    pid_t child = ::fork();
    if (child == 0) {
        int status = std::system(command.c_str());
        struct rusage usage {};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0
                  ? static_cast<int>(usage.ru_maxrss / 1024)  // in MB, to fit an exit status
                  : 255);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST(Faults, ALineOf10MegabytesNeedsNoMoreMemory) {
    TempDir dir;
    dir.write("small.r", "x = 1\nhello\ny = 2\n");
    dir.write("big.r", "x = 1\n" + std::string(10 << 20, 'a') + "\ny = 2\n");
    const std::string run = "cd '" + dir.path + "' && '" PREPROCESSOR_BINARY "' ";
    const long small = peak_memory_kb(run + "small.r -o small.f 2>/dev/null");
    const long big = peak_memory_kb(run + "big.r -fno-diagnostics-show-caret -o big.f 2>big.err");
    ASSERT_LT(small, 255);
    ASSERT_LT(big, 255);
    EXPECT_LE(big, small + 2) << "megabytes: " << small << " for a short line, " << big
                              << " for 10 MB";
    EXPECT_EQ(dir.read("big.f"), lines({"      X = 1", "      " + std::string(66, 'A'),
                                        "     *" + std::string(66, 'A'), "      Y = 2"}));
    EXPECT_EQ(dir.read("big.err"),
              "big.r:2:133: warning: characters after column 132 are ignored\n");
}

// A reader that stops early (| head -1) ends the run quietly with status 2, not by a signal.
TEST(Faults, ClosedPipeOnStandardOutputEndsTheRunQuietly) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < 100000; ++i) source += "x = 1\n";
    dir.write("in.r", source);
    const std::string command = "cd '" + dir.path +
                                "' && { '" PREPROCESSOR_BINARY
                                "' in.r 2>stderr.txt; echo $? >status.txt; } | head -1 >head.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.read("head.txt"), ONE_STATEMENT);
    EXPECT_EQ(dir.read("status.txt"), "2\n");
    EXPECT_EQ(dir.read("stderr.txt"), "");
}

}  // namespace
}  // namespace pp
