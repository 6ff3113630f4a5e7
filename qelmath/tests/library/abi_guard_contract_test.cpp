// Every exported routine runs its body through the one guard of common/abi.h, so no C++
// exception crosses into the host program: each QEL_EXPORT definition either is a call
// of qel::guarded, guarded_value or guarded_void, or hands over at once to a routine of
// its own file that is. Only abi.h makes a name visible outside the library.
#include <gtest/gtest.h>

#include "support/source_code.h"

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The body between the brace at `open` and its match, without the braces.
std::string body_at(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return {};
}

// The bodies of the functions of that name defined in the text.
std::vector<std::string> definitions_of(const std::string& text, const std::string& name) {
  std::vector<std::string> bodies;
  const std::regex head("\\b" + name + R"(\s*\([^;{}]*\)\s*(noexcept\s*)?(->[^;{}]*)?\{)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator();
       ++it) {
    const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
    bodies.push_back(body_at(text, open));
  }
  return bodies;
}

// True when the body goes through the guard: a guard call first (after outputs set to
// constants), or one statement that calls a routine of the same file whose body does (at
// most a few steps deep).
bool runs_through_guard(const std::string& text, std::string body, int depth = 0) {
  static const std::regex usings(R"(\busing\s+[^;]*;)");
  body = std::regex_replace(body, usings, " ");
  // Outputs set to a constant before the guard: nothing there can throw.
  static const std::regex plain_outputs(R"(^\s*(\*\w+\s*=\s*[\w.:+-]+\s*;\s*)+)");
  body = std::regex_replace(body, plain_outputs, " ");
  static const std::regex guard(R"(^\s*(return\s+)?qel::guarded(_value|_void)?\s*[(<])");
  if (std::regex_search(body, guard)) return true;
  static const std::regex hand_over(R"(^\s*(return\s+)?([A-Za-z_]\w*)\s*\([^;]*\)\s*;\s*$)");
  std::smatch m;
  if (depth > 3 || !std::regex_search(body, m, hand_over)) return false;
  const std::vector<std::string> helpers = definitions_of(text, m[2].str());
  if (helpers.empty()) return false;
  for (const std::string& helper : helpers)
    if (!runs_through_guard(text, helper, depth + 1)) return false;
  return true;
}

TEST(AbiGuardContract, EveryExportedRoutineRunsThroughTheGuard) {
  const fs::path root = QELMATH_SOURCE_DIR;
  static const std::regex exported(R"(QEL_EXPORT\b[^;{]*?\b([A-Z][A-Z0-9_]*)\s*\([^;{]*\)\s*\{)");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& p = entry.path();
    const std::string relative = fs::relative(p, root).generic_string();
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    if (std::regex_search(relative, std::regex(R"(^(tests|bench|fuzz)/)"))) continue;
    const std::string text = kestrine::testing::code_without_comments(p);
    if (relative != "common/abi.h") {
      EXPECT_EQ(text.find("visibility(\"default\")"), std::string::npos)
          << relative << " exports names past the guard's own macro";
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), exported);
         it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1].str();
      names.insert(name);
      const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
      EXPECT_TRUE(runs_through_guard(text, body_at(text, open)))
          << name << " in " << relative
          << " does not run its body through qel::guarded, guarded_value or guarded_void";
    }
  }
  // Every routine the public header declares was found among the definitions.
  const std::string header =
      kestrine::testing::code_without_comments(root / "include" / "qelmath.h");
  std::set<std::string> declared;
  std::set<fs::path> headers{root / "include" / "qelmath.h"};
  static const std::regex include(R"re(#\s*include\s*"(qelmath/[^"]+)")re");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), include);
       it != std::sregex_iterator(); ++it)
    headers.insert(root / "include" / (*it)[1].str());
  // "void NAME(" or "int32_t NAME(" at the start of a line.
  static const std::regex declaration(R"(^[a-z][a-z0-9_]*\s+\**([A-Z][A-Z0-9_]*)\s*\()");
  for (const fs::path& h : headers) {
    std::istringstream lines(kestrine::testing::code_without_comments(h));
    for (std::string l; std::getline(lines, l);) {
      std::smatch m;
      if (std::regex_search(l, m, declaration)) declared.insert(m[1].str());
    }
  }
  EXPECT_GT(names.size(), 250u) << "the scan found too few exported definitions to be right";
  EXPECT_GT(declared.size(), 250u) << "the scan found too few declarations to be right";
  for (const std::string& name : declared)
    EXPECT_TRUE(names.count(name)) << name << " is declared but its definition was not found";
}

}  // namespace
