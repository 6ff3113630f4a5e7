// The EM data-flag options ask through the "Edit Data" dialog once the program's hooks
// are installed: the entries reach the dialog's field table and its answers come back;
// leaving the dialog any other way than "Done" is a cancel.
#include "../support/util_test_support.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "eminv/config_window/em_flag_options.h"
#include "program/program_hooks.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

class ProgramEmFlagPrompt : public util::testing::UtilTest {
 protected:
  void TearDown() override {
    commands::shell_services().show_edit_data = nullptr;
    eminv::reset_em_flag_services();
    commands::reset_edit_field_table();
    UtilTest::TearDown();
  }
};

TEST_F(ProgramEmFlagPrompt, EntriesGoThroughTheEditDataDialog) {
  install_program_hooks();
  const auto& ask = eminv::em_flag_services().edit_data_prompt;
  ASSERT_TRUE(ask);
  std::string title;
  std::vector<std::string> labels;
  bool done = true;
  commands::shell_services().show_edit_data = [&] {
    commands::EditFieldTable& t = commands::edit_field_table();
    title = t.edit_dialog_title;
    for (int32_t k = 0; k < t.used_count(); ++k) labels.push_back(t.edit_field_label[k]);
    EXPECT_EQ(t.edit_field_type[4], 2);
    EXPECT_EQ(t.edit_field_text[4], "*Apply All flags&Only use Off flags&Only use On flags");
    EXPECT_EQ(t.edit_field_value[1], 400.0f);
    t.edit_field_value[4] = 2;
    t.edit_field_value[10] = 1;
    util::util_state().dialog_cancelled = done ? 0 : -1;
  };
  std::vector<eminv::EditPromptEntry> entries = eminv::flag_set_prompt_entries(100, 400);
  ASSERT_TRUE(ask("Flag Set Options", entries));
  EXPECT_EQ(title, "Flag Set Options");
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels.front(), "Start station");
  EXPECT_EQ(labels.back(), "Build inversion list");
  const eminv::FlagSetOptions o = eminv::read_flag_set_options(entries);
  EXPECT_EQ(o.flag_use, 2);
  EXPECT_EQ(o.build_inversion_list, 1);
  EXPECT_FLOAT_EQ(o.end_station, 400);

  done = false;
  EXPECT_FALSE(ask("Flag Set Options", entries));
  commands::shell_services().show_edit_data = nullptr;
  EXPECT_FALSE(ask("Flag Set Options", entries));
}

}  // namespace
}  // namespace orvex
