// The program's name and version as its windows and reports show them.
#pragma once

namespace orvex::util {

// The executable's own name, without an extension.
inline constexpr const char* program_executable_name = "Orvexdb";
// The program's title (its product name).
inline constexpr const char* program_title = "Kestrine";

struct ProgramVersion {
  int major;
  int minor;
  int revision;
};
inline constexpr ProgramVersion program_version{5, 8, 72};

}  // namespace orvex::util
