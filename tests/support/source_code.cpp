#include "source_code.h"

#include "file_bytes.h"

#include <regex>

namespace kestrine::testing {

std::string code_without_comments(const std::filesystem::path& p) {
  static const std::regex block(R"(/\*[\s\S]*?\*/)"), line(R"(//[^\n]*)");
  return std::regex_replace(std::regex_replace(file_bytes(p), block, " "), line, " ");
}

}  // namespace kestrine::testing
