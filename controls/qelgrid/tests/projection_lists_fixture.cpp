#include "projection_lists_fixture.h"

#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"
#include "settings/registry.h"
#include "settings/settings_store.h"

#include <dlfcn.h>

#include <cstdlib>

namespace qelgrid::testing {

void ProjectionListsTest::SetUp() {
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
  ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  kestrine::settings::reset_registry();
  prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>();
  kestrine::prompt::install_prompt(prompt_);
  module_ = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module_, nullptr) << ::dlerror();
  kestrine::qelmath::bind_qelmath_calls(module_);
}

void ProjectionListsTest::TearDown() {
  kestrine::qelmath::unbind_qelmath_calls();
  if (module_) ::dlclose(module_);
  kestrine::settings::reset_registry();
  if (old_config_)
    ::setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

std::string ProjectionListsTest::stored(std::string_view section, std::string_view key) {
  return kestrine::settings::GetSetting(1, "Vantorel", section, key, "<none>");
}

void ProjectionListsTest::store(std::string_view section, std::string_view key,
                                std::string_view value) {
  int32_t status = 0;
  kestrine::settings::SaveSetting(1, "Vantorel", section, key, value, status);
}

}  // namespace qelgrid::testing
