// The stack of included file names that reports print.
#include "report/source_state.h"

#include <gtest/gtest.h>

#include <string>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "files/slot_numbers.h"

namespace pp::test {
namespace {

std::basic_string<Code> codes(const std::string& s) {
    std::basic_string<Code> c(s.begin(), s.end());
    c.push_back(EOS);
    return c;
}

std::string text(const Code* s) {
    std::string t;
    while (*s != EOS) t.push_back(static_cast<char>(*s++));
    return t;
}

// The names of the deepest nesting, each as long as a name can be, all fit whole.
TEST(SourceStateNames, LongestNameAtEveryLevelFitsWhole) {
    SourceState s;
    s.start_source(INPUT_SLOT);
    std::string longest(NAME_CAPACITY - 1, 'n');
    for (int level = 2; level <= MAX_FILE_LEVEL; ++level) {
        longest[0] = static_cast<char>('a' + level);
        s.enter_included(FIRST_NESTED_SLOT + level, codes(longest).c_str());
        EXPECT_EQ(text(s.level_name(level)), longest);
    }
    EXPECT_EQ(text(s.level_name(1)), "");
}

// More names than the stack holds (more than the levels allow, or longer than the capacities let
// a name be): a name is cut to the room left, one that finds no room reads as empty, and every
// name lies EOS-ended inside the stack.
TEST(SourceStateNames, NamesBeyondTheRoomAreCutInsideTheStack) {
    SourceState s;
    s.start_source(INPUT_SLOT);
    const std::string name(NAME_STACK_CAPACITY / 2, 'x');
    for (int k = 0; k < 4; ++k) s.enter_included(FIRST_NESTED_SLOT + k, codes(name).c_str());
    EXPECT_LE(s.name_stack_next(), NAME_STACK_CAPACITY + 1);
    EXPECT_EQ(text(s.level_name(2)), name);
    std::string cut = text(s.level_name(3));
    EXPECT_LT(cut.size(), name.size());
    EXPECT_EQ(cut, name.substr(0, cut.size()));
    EXPECT_EQ(s.name_start(3) + static_cast<int>(cut.size()), NAME_STACK_CAPACITY);
    for (int level = 4; level <= 5; ++level) {
        EXPECT_LE(s.name_start(level), NAME_STACK_CAPACITY);
        EXPECT_EQ(text(s.level_name(level)), "");
    }
}

}  // namespace
}  // namespace pp::test
