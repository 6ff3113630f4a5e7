// Shared set-up of the utility tests: a fresh program state, a scripted prompt, the
// C locale, and a scratch folder removed afterwards.
#pragma once

#include "program/program_state.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "util/util_state.h"
#include "debuglog/debug_log_state.h"
#include "settings/settings_choice.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace orvex::util::testing {

class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvex::reset_program_state();
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    QLocale::setDefault(QLocale::c());
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("orvex_util_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    cwd_ = std::filesystem::current_path();
  }
  void TearDown() override {
    std::filesystem::current_path(cwd_);
    std::filesystem::remove_all(dir_);
    kestrine::prompt::install_prompt(previous_prompt_);
    QLocale::setDefault(QLocale::c());
    orvex::reset_program_state();
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>();
  std::filesystem::path dir_;

 private:
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
  std::filesystem::path cwd_;
};

}  // namespace orvex::util::testing
