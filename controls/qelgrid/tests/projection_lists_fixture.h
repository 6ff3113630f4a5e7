// A test of the kept projection lists: the settings store in a scratch folder, a
// scripted prompt, and the numerical library bound for CRDPRM and DEFINE_DATUM.
#pragma once

#include "qelgrid/projections/projection_lists.h"

#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qelgrid::testing {

class ProjectionListsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The stored text of a value of application "Vantorel", or "<none>".
  static std::string stored(std::string_view section, std::string_view key);
  static void store(std::string_view section, std::string_view key, std::string_view value);

  kestrine::testing::ScratchFolder folder_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_;

 private:
  std::optional<std::string> old_config_;
  void* module_ = nullptr;
};

}  // namespace qelgrid::testing
