#include "comma_locale.h"

#include "fresh_state.h"

#include <clocale>
#include <cstring>

namespace kestrine::testing {
namespace {

bool writes_comma() {
  const std::lconv* conventions = std::localeconv();
  return conventions != nullptr && std::strcmp(conventions->decimal_point, ",") == 0;
}

bool try_locale(const char* name) {
  return std::setlocale(LC_ALL, name) != nullptr && writes_comma();
}

}  // namespace

CommaLocale::CommaLocale() {
  active_ = try_locale("") || try_locale("de_DE.UTF-8");
  if (!active_) use_c_locale();
}

CommaLocale::~CommaLocale() { use_c_locale(); }

std::string CommaLocale::missing() const {
  return "no comma-decimal locale: scripts/install-deps.sh generates de_DE.UTF-8";
}

}  // namespace kestrine::testing
