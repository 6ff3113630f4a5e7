// The program's own sources as text, for contract tests that check a rule over every
// file (every state accessor reset, every exported routine guarded).
#pragma once

#include <filesystem>
#include <string>

namespace kestrine::testing {

// The file's text with its C and C++ comments blanked out; empty when it cannot be read.
std::string code_without_comments(const std::filesystem::path& p);

}  // namespace kestrine::testing
