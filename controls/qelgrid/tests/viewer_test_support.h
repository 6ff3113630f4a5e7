// The grid viewer tests' own home: the settings store and the per-user data folder in a
// scratch folder, with a recording prompt, so no test reads or writes the user's own.
#pragma once

#include "paths/system_folders.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "settings/registry.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qelgrid::testing {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedViewerEnv {
 public:
  ScopedViewerEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedViewerEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedViewerEnv(const ScopedViewerEnv&) = delete;
  ScopedViewerEnv& operator=(const ScopedViewerEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ViewerHomeTest : public ::testing::Test {
 protected:
  ViewerHomeTest()
      : config_("XDG_CONFIG_HOME", (home_.path() / "config").string()),
        data_("XDG_DATA_HOME", (home_.path() / "data").string()) {
    kestrine::settings::reset_registry();
    kestrine::prompt::install_prompt(prompt_);
  }
  ~ViewerHomeTest() override {
    kestrine::prompt::install_prompt(nullptr);
    kestrine::settings::reset_registry();
  }

  std::filesystem::path home() const { return home_.path(); }

  kestrine::testing::ScratchFolder home_{true};
  ScopedViewerEnv config_;
  ScopedViewerEnv data_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>();
};

}  // namespace qelgrid::testing
