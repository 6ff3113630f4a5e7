#include "fresh_state.h"

#include <clocale>
#include <locale>
#include <vector>

namespace kestrine::testing {
namespace {
// A function-local list: hooks are added while namespace-scope constants initialise.
std::vector<ResetHook>& hooks() {
  static std::vector<ResetHook> list;
  return list;
}
}  // namespace

bool add_reset_hook(ResetHook hook) {
  hooks().push_back(std::move(hook));
  return true;
}

void use_c_locale() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

void fresh_state() {
  use_c_locale();
  for (const auto& hook : hooks()) hook();
}

}  // namespace kestrine::testing
