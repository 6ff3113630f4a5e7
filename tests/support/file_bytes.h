// The whole content of a file, for tests that compare what a routine wrote.
#pragma once

#include <filesystem>
#include <string>

namespace kestrine::testing {

// The bytes of a file; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& p);

}  // namespace kestrine::testing
