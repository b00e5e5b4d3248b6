// The console dialogue: two prompts, two free-format replies, then the run.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "files/file_slots.h"

namespace pp {

inline constexpr std::string_view INPUT_PROMPT = " Enter name of INPUT file, with extension  > ";
inline constexpr std::string_view OUTPUT_PROMPT = " Enter name of OUTPUT file, with extension > ";

// Reads one reply: leading blanks skipped and blank lines passed over; a name in apostrophes or
// quotation marks keeps its blanks (a doubled quote stands for one); otherwise it ends at the
// first blank, comma or slash. Trailing blanks dropped; the name is kept whole, however long (the
// dialogue refuses one longer than 255 characters). Returns false when the input ends before a
// reply.
bool read_reply(std::istream& in, std::string& name);

// The whole program: prompts on out, replies from in, messages on err; returns the exit status.
int run_program(std::istream& in, std::ostream& out, std::ostream& err, FileSlots& files,
                std::string_view std_defs_name);

}  // namespace pp
