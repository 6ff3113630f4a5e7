// The data definitions dialog without widgets: its list and grid, the editors and what
// arms them, Done, Reset, Cancel and the close box, and the frequency page's Next.
#include "geosoft_definitions_test_support.h"

#include "import/definitions/geosoft_definitions_dialog.h"
#include "processing/processing_state.h"
#include "util/util_state.h"

#include <array>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using Dialog = GeosoftDefinitionsDialog;
using Sel = GeosoftDefinitionsDialog::Selection;

class GeosoftDefinitionsDialogTest : public testing::GeosoftDefinitionsTest {};

TEST_F(GeosoftDefinitionsDialogTest, ListFollowsTheDataTypeAndTheAliasCodes) {
  struct Case {
    int32_t data_type;
    int32_t position;
    const char* text;
    ColumnFieldCode code;
  };
  const Case cases[] = {
      {1, 0, "Ignore", 0},     {1, 1, "Mx", 1},           {1, 2, "TotalChargeability", 2},
      {1, 59, "PhzErr", 63},   {1, 60, "IP1", 129},       {1, 123, "IP64", 192},
      {1, 124, "Window1", 65}, {1, 186, "Window63", 127}, {2, 1, "Decoupled Phase", 1},
      {2, 2, "Raw Phase", 2},  {2, 59, "PhzErr", 63},     {2, 60, "Mag1", 129},
      {2, 61, "Mag3", 130},    {2, 64, "Mag9", 133},      {2, 65, "Phi1", 193},
      {2, 69, "Phi9", 197},
  };
  for (const Case& c : cases) {
    open_on_three_columns();
    import_options().import_data_type = c.data_type;
    const Dialog dialog;
    ASSERT_EQ(dialog.entries().size(), c.data_type == 1 ? 187u : 70u);
    const DatabaseNameEntry& e = dialog.entries()[static_cast<size_t>(c.position)];
    EXPECT_EQ(e.text, c.text) << c.data_type << " " << c.position;
    EXPECT_EQ(e.code, c.code) << c.text;
    EXPECT_EQ(dialog.list_position_of(c.code), c.position) << c.text;
  }
  // Codes the other data type lists, a width past window 63 and codes outside the table
  // show the first entry.
  import_options().import_data_type = 2;
  const Dialog frequency;
  for (ColumnFieldCode code : {128, 134, 150, 192, 198, -1, 2561}) {
    EXPECT_EQ(frequency.list_position_of(code), 0) << code;
  }
}

TEST_F(GeosoftDefinitionsDialogTest, GridShowsNamesSamplesScalesAndDatabaseNames) {
  open_on_columns(2, {{"STN", "100", 31, 1.0f},
                      {"PH", "-12.5", 1, 0.5f},
                      {"MAG1", "3.5", 129, -0.5f},
                      {"PHI1", "1.2", 193, 2.5f},
                      {"CH", "7", 150, 1000.0f}});
  const Dialog dialog;
  ASSERT_EQ(dialog.row_count(), 6);
  const std::array<std::array<const char*, 5>, 6> expected = {{
      {" Column", " Name", " Sample", " Scale", " Database Name"},
      {" 1", "STN", "100", " 1", "P1"},
      {" 2", "PH", "-12.5", " .5", "Decoupled Phase"},
      {" 3", "MAG1", "3.5", "-.5", "Mag1"},
      {" 4", "PHI1", "1.2", " 2.5", "Phi1"},
      {" 5", "CH", "7", " 1000", "Ignore"},
  }};
  for (int32_t row = 0; row < 6; ++row)
    for (int32_t col = 0; col < 5; ++col)
      EXPECT_EQ(dialog.cell(row, col), expected[static_cast<size_t>(row)][static_cast<size_t>(col)])
          << row << "," << col;
  // The column without an entry keeps its code.
  EXPECT_EQ(dialog.definitions().user_field_code[5], 150);
  EXPECT_TRUE(dialog.editor_armed());
}

TEST_F(GeosoftDefinitionsDialogTest, OnlyOneEditableCellOpensAnEditor) {
  open_on_three_columns();
  struct Case {
    Sel selection;
    Dialog::Editor editor;
  };
  const Case cases[] = {
      {Sel::cell(0, 3), Dialog::Editor::None},  // header row
      {Sel::cell(0, 4), Dialog::Editor::None}, {Sel::cell(2, 0), Dialog::Editor::None},
      {Sel::cell(2, 1), Dialog::Editor::None}, {Sel::cell(2, 2), Dialog::Editor::None},
      {Sel{1, 3, 2, 3}, Dialog::Editor::None},  // two rows
      {Sel{1, 4, 3, 4}, Dialog::Editor::None}, {Sel::cell(2, 3), Dialog::Editor::Scale},
      {Sel::cell(3, 4), Dialog::Editor::List},
  };
  for (const Case& c : cases) {
    Dialog dialog;
    dialog.click(Sel::cell(1, 4));  // an editor already open is closed by any click
    ASSERT_EQ(dialog.editor(), Dialog::Editor::List);
    dialog.click(c.selection);
    EXPECT_EQ(dialog.editor(), c.editor) << c.selection.row << "," << c.selection.col;
    EXPECT_EQ(dialog.editor_armed(), c.editor != Dialog::Editor::None);
  }
  Dialog dialog;
  dialog.click(Sel::cell(3, 3));
  EXPECT_EQ(dialog.scale_text(), " .5");
  EXPECT_EQ(dialog.current_row(), 3);
  dialog.click(Sel::cell(2, 4));
  EXPECT_EQ(dialog.list_selection(), 3);  // "ApparentResistivity"
  EXPECT_EQ(dialog.current_col(), 4);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(GeosoftDefinitionsDialogTest, ScaleBoxTakesOnlyNumbers) {
  open_on_three_columns();
  struct Case {
    const char* typed;
    bool valid;
    float scale;  // of column 2 afterwards
  };
  const Case cases[] = {
      {"abc", false, 1.0f},      {"   ", false, 1.0f},   {"", false, 1.0f},
      {"1,5", false, 1.0f},      {"2x", false, 1.0f},    {"2.5", true, 2.5f},
      {" -0.25 ", true, -0.25f}, {"1e3", true, 1000.0f}, {".1", true, 0.1f},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    Dialog dialog;
    dialog.click(Sel::cell(2, 3));
    dialog.set_scale_text(c.typed);
    dialog.scale_focus_lost();
    EXPECT_EQ(dialog.definitions().user_scale[2], c.scale) << c.typed;
    if (c.valid) {
      EXPECT_TRUE(prompt_->texts().empty()) << c.typed;
      EXPECT_EQ(dialog.editor(), Dialog::Editor::None);
      EXPECT_EQ(dialog.cell(2, 3), c.typed);  // as typed until the grid is filled again
    } else {
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Data scale is invalid"}) << c.typed;
      EXPECT_EQ(dialog.editor(), Dialog::Editor::Scale);
      EXPECT_EQ(dialog.scale_text(), " 1");
      EXPECT_EQ(dialog.cell(2, 3), " 1");
    }
  }
  // Escape puts the cell's text back and leaves the box open.
  Dialog dialog;
  dialog.click(Sel::cell(3, 3));
  dialog.set_scale_text("9");
  dialog.scale_escape();
  EXPECT_EQ(dialog.scale_text(), " .5");
  EXPECT_EQ(dialog.editor(), Dialog::Editor::Scale);
  EXPECT_EQ(dialog.definitions().user_scale[3], 0.5f);
}

TEST_F(GeosoftDefinitionsDialogTest, ListSelectionsCountOnlyWhenArmed) {
  // A frequency-domain column whose code the list lacks: opening the list and Escape
  // select "Ignore" without making it the column's choice.
  open_on_columns(2, {{"STN", "100", 31, 1.0f}, {"CH", "7", 150, 1.0f}});
  Dialog dialog;
  dialog.click(Sel::cell(2, 4));
  EXPECT_EQ(dialog.list_selection(), 0);
  EXPECT_EQ(dialog.definitions().user_field_code[2], 150);
  EXPECT_EQ(dialog.editor(), Dialog::Editor::List);
  dialog.list_escape();
  EXPECT_EQ(dialog.list_selection(), 0);
  EXPECT_EQ(dialog.definitions().user_field_code[2], 150);
  EXPECT_EQ(dialog.editor(), Dialog::Editor::List);
  EXPECT_EQ(dialog.cell(2, 4), "Ignore");
  // The user's choice is taken, shown, and closes the list.
  dialog.select_in_list(65);
  EXPECT_EQ(dialog.definitions().user_field_code[2], 193);
  EXPECT_EQ(dialog.cell(2, 4), "Phi1");
  EXPECT_EQ(dialog.editor(), Dialog::Editor::None);
  // Losing the focus closes the list and changes nothing.
  dialog.click(Sel::cell(1, 4));
  dialog.list_focus_lost();
  EXPECT_EQ(dialog.editor(), Dialog::Editor::None);
  EXPECT_EQ(dialog.definitions().user_field_code[1], 31);
  // Nothing is taken from the list with no editor open.
  dialog.select_in_list(3);
  EXPECT_EQ(dialog.definitions().user_field_code[1], 31);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(GeosoftDefinitionsDialogTest, DoneCommitsOnlyDefinitionsThatPassTheCheck) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> choices;  // row, list position
    const char* message;                               // nullptr: accepted
  };
  const Case cases[] = {
      {{{2, 1}},
       "The column number 3 has been associated with a database name which has already been "
       "defined"},
      {{{1, 0}, {2, 0}, {3, 0}}, "No data names have been defined"},
      {{{2, 1}, {3, 2}}, nullptr},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    util::util_state().dialog_cancelled = 7;
    open_on_three_columns();
    const UserColumnDefinitions before = in_force();
    Dialog dialog;
    for (auto [row, position] : c.choices) {
      choose_entry(dialog, row, position);
    }
    dialog.done();
    const ColumnMapping& m = import_state().column_mapping;
    if (c.message) {
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
      EXPECT_TRUE(dialog.open());
      EXPECT_EQ(util::util_state().dialog_cancelled, 7);
      EXPECT_EQ(in_force().user_field_code, before.user_field_code);
      EXPECT_EQ(in_force().user_database_name, before.user_database_name);
      EXPECT_EQ(m.column_field_code[2], 3);
      // The choices stay in the dialog.
      EXPECT_EQ(dialog.cell(c.choices[0].first, 4),
                dialog.entries()[static_cast<size_t>(c.choices[0].second)].text);
    } else {
      EXPECT_TRUE(prompt_->texts().empty());
      EXPECT_FALSE(dialog.open());
      EXPECT_TRUE(dialog.accepted());
      EXPECT_EQ(util::util_state().dialog_cancelled, 0);
      EXPECT_EQ(in_force().user_database_name[1], "P1");
      EXPECT_EQ(in_force().user_database_name[2], "Mx");
      EXPECT_EQ(in_force().user_database_name[3], "TotalChargeability");
      EXPECT_EQ(in_force().user_database_name[4], "");
      EXPECT_EQ(m.column_field_code[1], 31);
      EXPECT_EQ(m.column_field_code[2], 1);
      EXPECT_EQ(m.column_field_code[3], 2);
      EXPECT_EQ(m.field_code_column[2], 3);
    }
  }
}

TEST_F(GeosoftDefinitionsDialogTest, CancelAndTheCloseBoxLeaveTheDefinitions) {
  for (bool close_box : {false, true}) {
    open_on_three_columns();
    util::util_state().dialog_cancelled = 7;
    const UserColumnDefinitions before = in_force();
    Dialog dialog;
    choose_entry(dialog, 1, 4);
    type_scale(dialog, 3, "9");
    dialog.reset_names();
    type_scale(dialog, 2, "4");
    EXPECT_EQ(dialog.definitions().user_scale[2], 4.0f);
    close_box ? dialog.close_box() : dialog.cancel();
    EXPECT_FALSE(dialog.open());
    EXPECT_FALSE(dialog.accepted());
    EXPECT_EQ(util::util_state().dialog_cancelled, close_box ? 7 : -1);
    EXPECT_EQ(in_force().user_field_code, before.user_field_code);
    EXPECT_EQ(in_force().user_scale, before.user_scale);
    EXPECT_EQ(in_force().user_name_count, 3);
    EXPECT_EQ(import_state().column_mapping.column_field_code[1], 31);
    prompt_->clear();
  }
}

TEST_F(GeosoftDefinitionsDialogTest, ResetTakesTheMappingBack) {
  open_on_three_columns();
  import_state().user_columns.user_field_code[4] = 9;  // past the named columns
  import_state().user_columns.user_scale[4] = 3.0f;
  Dialog dialog;
  choose_entry(dialog, 1, 4);
  type_scale(dialog, 3, "9");
  ASSERT_EQ(dialog.cell(1, 4), "SelfPotential");
  dialog.reset_names();
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The names have been reset"});
  const UserColumnDefinitions& d = dialog.definitions();
  EXPECT_EQ(d.user_name_count, 0);
  EXPECT_EQ((std::vector<ColumnFieldCode>{d.user_field_code[1], d.user_field_code[2],
                                          d.user_field_code[3], d.user_field_code[4]}),
            (std::vector<ColumnFieldCode>{31, 3, 1, 0}));
  EXPECT_EQ(d.user_scale[3], 0.5f);
  EXPECT_EQ(d.user_scale[4], 1.0f);
  EXPECT_EQ(dialog.cell(1, 4), "P1");
  EXPECT_EQ(dialog.cell(3, 3), " .5");
  dialog.done();
  EXPECT_FALSE(dialog.open());
  EXPECT_EQ(in_force().user_name_count, 0);
  EXPECT_EQ(in_force().user_field_code[4], 0);
}

TEST_F(GeosoftDefinitionsDialogTest, NextChecksTheFrequencyAndHarmonics) {
  struct Case {
    const char* frequency;
    const char* harmonics;
    const char* message;  // nullptr: accepted
    int32_t windows;
    float frequency_value = 0;
  };
  const Case cases[] = {
      {"x", "5", "The base frequency is not valid", 0},
      {"", "5", "The base frequency is not valid", 0},
      {"0", "5", "The base frequency must be positive", 0},
      {"-0.5", "x", "The base frequency must be positive", 0},
      {"0.125", "y", "The number of harmonics is not valid", 0},
      {"0.125", "0", "The number of harmonics must be positive", 0},
      {"0.125", "-3", "The number of harmonics must be positive", 0},
      {"0.125", "5.5", nullptr, 6, 0.125f},
      {"2", "4.5", nullptr, 4, 2.0f},
      {" 1e1 ", "5", nullptr, 5, 10.0f},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    open_on_three_columns();
    processing::current_window_set().NumWindows = 11;
    import_state().column_header_values.base_frequency = 7;
    import_state().column_mapping.first_window_number = 3;
    import_state().column_mapping.last_window_number = 13;
    Dialog dialog;
    dialog.show_frequency_page();
    dialog.base_frequency_text = c.frequency;
    dialog.harmonics_text = c.harmonics;
    dialog.next();
    const ColumnMapping& m = import_state().column_mapping;
    if (c.message) {
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
      EXPECT_EQ(dialog.page(), Dialog::Page::Frequency);
      EXPECT_EQ(processing::current_window_set().NumWindows, 11);
      EXPECT_EQ(import_state().column_header_values.base_frequency, 7.0f);
      EXPECT_EQ(m.last_window_number, 13);
    } else {
      EXPECT_TRUE(prompt_->texts().empty()) << c.harmonics;
      EXPECT_EQ(dialog.page(), Dialog::Page::Names);
      EXPECT_EQ(processing::current_window_set().NumWindows, c.windows) << c.harmonics;
      EXPECT_EQ(m.first_window_number, 1);
      EXPECT_EQ(m.last_window_number, c.windows);
      EXPECT_EQ(import_state().column_header_values.base_frequency, c.frequency_value);
    }
  }
}

}  // namespace
}  // namespace orvex::import
