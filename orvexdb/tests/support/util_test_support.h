// Shared set-up of the utility tests: a strict scripted prompt and a scratch folder
// removed afterwards. The fresh program state and the C locale come before each test
// from the program's reset hook, which the build writes for each test program
// (orvexdb/tests/CMakeLists.txt).
#pragma once

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "util/util_state.h"
#include "debuglog/debug_log_state.h"
#include "settings/settings_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace orvex::util::testing {

class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    cwd_ = std::filesystem::current_path();
  }
  void TearDown() override {
    // A question the test did not script is a fault of the test or of the code.
    for (const auto& q : prompt_->unscripted()) ADD_FAILURE() << "unscripted question: " << q.text;
    std::filesystem::current_path(cwd_);
    kestrine::prompt::install_prompt(previous_prompt_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& name) const {
    return kestrine::testing::file_bytes(path(name));
  }

  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>(
          kestrine::prompt::ScriptedPrompt::Mode::Strict);
  kestrine::testing::ScratchFolder scratch_{false, "orvex-util-"};
  const std::filesystem::path& dir_ = scratch_.path();

 private:
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
  std::filesystem::path cwd_;
};

}  // namespace orvex::util::testing
