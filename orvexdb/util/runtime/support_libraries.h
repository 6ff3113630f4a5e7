// Loading the program's support libraries (the numerical library) and reading the
// version they carry. Libraries are loaded only by absolute path: from the program
// folder, then from the fixed install folders; never from the current folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::util {

using ModuleHandle = void*;

// The library file the numerical library is loaded from.
inline constexpr const char* qelmath_library_name = "libqelmath.so";

// The candidates tried for a library name, in order: the program folder, the library
// folder of the program's own tree (<program folder>/../lib/kestrine), the fixed
// install folders.
std::vector<std::string> library_search_list(std::string_view name);

// Loads the library at an absolute path. Nothing happens (null, no message) when the
// path is relative or no file is there; a file that does not load shows
// " Loadlib error return for <path> : 0".
ModuleHandle load_library(std::string_view path);
// The same; a library's own dependencies are found through its run path on this
// system, so there is nothing else to ask for.
ModuleHandle load_library_ex(std::string_view path);
void free_library(ModuleHandle module);

// The first candidate of the search list that loads, or null.
ModuleHandle load_program_dll(std::string_view name);
// The full path of the first candidate that exists, or empty.
std::string find_program_file(std::string_view name);
ModuleHandle load_program_dll_ex(std::string_view name);

// Loads the numerical library into the utility state (once), binds the program's table
// of its routines (kestrine::qelmath::qelmath_calls) and returns it.
ModuleHandle load_qelmath();
// Releases it at program exit, clearing the table.
void free_qelmath();

// "major.minor.patch.tweak" from the version note of one of the project's libraries;
// empty for a file without one.
std::string get_file_version(std::string_view path);

// The upper and lower 16 bits of a 32-bit number.
unsigned high_word(uint32_t value);
unsigned low_word(uint32_t value);

}  // namespace orvex::util
