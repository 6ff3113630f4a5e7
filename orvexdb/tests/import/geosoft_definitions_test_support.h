// The columns of a file as the names-only scan leaves them, the user definitions seeded
// from them, scripted prompts and file dialogs: what the data definitions dialog opens on.
#pragma once

#include "../support/scripted_file_dialogs.h"
#include "../support/util_test_support.h"

#include "desktop/desktop.h"
#include "import/definitions/geosoft_definitions_dialog.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/mapping/user_column_definitions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex::import::testing {

struct DefinitionsColumn {
  std::string name;
  std::string sample;
  ColumnFieldCode code = 0;
  float scale = 1.0f;
};

class GeosoftDefinitionsTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    UtilTest::TearDown();
  }

  // The mapping of the last names read, and the user definitions prepared from it as the
  // import window does before it shows the dialog.
  static void open_on_columns(int32_t data_type, const std::vector<DefinitionsColumn>& columns) {
    import_options().import_data_type = data_type;
    ColumnMapping& m = import_state().column_mapping;
    m.column_count = static_cast<int32_t>(columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
      m.column_names[k + 1] = columns[k].name;
      m.column_samples[k + 1] = columns[k].sample;
      m.column_field_code[k + 1] = columns[k].code;
      m.column_scale[k + 1] = columns[k].scale;
    }
    seed_user_definitions();
  }
  // Three columns of a time-domain file: a station, a resistivity and a chargeability.
  static void open_on_three_columns() {
    open_on_columns(
        1, {{"STN", "100", 31, 1.0f}, {"RES", "250.5", 3, 1.0f}, {"MX", "12.25", 1, 0.5f}});
  }
  // The user's edits as the grid's editors take them: a list entry chosen for a row, a
  // scale typed into a row's box that then loses the focus.
  static void choose_entry(GeosoftDefinitionsDialog& d, int32_t row, int32_t position) {
    d.click(
        GeosoftDefinitionsDialog::Selection::cell(row, GeosoftDefinitionsDialog::kDatabaseName));
    d.select_in_list(position);
  }
  static void type_scale(GeosoftDefinitionsDialog& d, int32_t row, const std::string& text) {
    d.click(GeosoftDefinitionsDialog::Selection::cell(row, GeosoftDefinitionsDialog::kScale));
    d.set_scale_text(text);
    d.scale_focus_lost();
  }
  static const UserColumnDefinitions& in_force() { return import_state().user_columns; }

  std::shared_ptr<util::testing::ScriptedDialogs> dialogs_ =
      std::make_shared<util::testing::ScriptedDialogs>();

 private:
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

}  // namespace orvex::import::testing
