// Shared set-up of the raster tests: a strict scripted prompt (a question nobody scripted
// fails the test), a scratch folder removed afterwards, and for the tests that write
// grids the numerical library loaded by its absolute path and bound.
#pragma once

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "support/file_bytes.h"
#include "support/qelmath_binding.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kestrine::raster::testing {

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_prompt_ = kestrine::prompt::install_prompt(prompt_); }
  void TearDown() override {
    for (const auto& q : prompt_->unscripted()) ADD_FAILURE() << "unscripted question: " << q.text;
    kestrine::prompt::install_prompt(previous_prompt_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read_file(const std::string& name) const {
    return kestrine::testing::file_bytes(path(name));
  }
  // The messages shown so far.
  std::vector<std::string> shown() const { return prompt_->texts(); }

  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>(
          kestrine::prompt::ScriptedPrompt::Mode::Strict);
  kestrine::testing::ScratchFolder scratch_{false, "kestrine-raster-"};
  const std::filesystem::path& dir_ = scratch_.path();

 private:
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
};

// The conversions write grids through the numerical library, which their callers load.
class RasterLibraryTest : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    ASSERT_TRUE(library_.bind()) << library_.error;
  }
  void TearDown() override {
    library_.release();
    RasterTest::TearDown();
  }

 private:
  kestrine::testing::QelmathBinding library_;
};

}  // namespace kestrine::raster::testing
