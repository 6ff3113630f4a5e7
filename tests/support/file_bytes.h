// The whole content of a file, for tests that compare what a routine wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrine::testing {

// The bytes of a file; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& p);

// The lines of a text file without their line ends; empty when it cannot be read.
std::vector<std::string> file_lines(const std::filesystem::path& p);

// The lines of a text whose every line ends in CR LF (as the export files do), without
// their ends; `rest` (when given) takes whatever follows the last CR LF, so a test can
// check that nothing is left unended.
std::vector<std::string> crlf_lines(const std::string& text, std::string* rest = nullptr);

// Inverts `count` bytes from `offset` in place (damage for the tests of damaged files);
// false when the file does not hold them.
bool flip_bytes(const std::filesystem::path& p, std::uintmax_t offset, std::size_t count);

}  // namespace kestrine::testing
