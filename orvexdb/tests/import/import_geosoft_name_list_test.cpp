// Name-list files of the data definitions dialog: the bytes written, scales that read
// back exactly, the overwrite question, and reading lists whole, short, broken or foreign.
#include "geosoft_definitions_test_support.h"

#include "support/comma_locale.h"

#include "import/definitions/geosoft_definitions_dialog.h"
#include "import/definitions/name_list_file.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using Sel = GeosoftDefinitionsDialog::Selection;

class GeosoftNameListTest : public testing::GeosoftDefinitionsTest {
 protected:
  // Codes 12, 0, 3 with scales 1, 1, 2.5.
  static void open_on_saved_columns() {
    open_on_columns(1, {{"C1X", "10", 12, 1.0f}, {"X", "1", 0, 1.0f}, {"RES", "5", 3, 2.5f}});
  }
  std::vector<ColumnFieldCode> codes(const GeosoftDefinitionsDialog& d, int32_t last) const {
    return {d.definitions().user_field_code.begin() + 1,
            d.definitions().user_field_code.begin() + 1 + last};
  }
  std::vector<float> scales(const GeosoftDefinitionsDialog& d, int32_t last) const {
    return {d.definitions().user_scale.begin() + 1, d.definitions().user_scale.begin() + 1 + last};
  }
};

TEST_F(GeosoftNameListTest, SaveWritesOneLinePerColumn) {
  open_on_saved_columns();
  GeosoftDefinitionsDialog dialog;
  dialogs_->answer(path("defs"));
  dialog.save_name_list();
  EXPECT_EQ(read_file("defs.nam"),
            "Geosoft name list\r\nNumber of names: 3\r\n12 1\r\n0 1\r\n3 2.5\r\n");
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The names have been saved"});
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  EXPECT_TRUE(dialogs_->requests[0].save);
  EXPECT_EQ(dialogs_->requests[0].title, "Select the Geosoft name definition file to create");
  EXPECT_EQ(dialogs_->requests[0].default_suffix, "nam");
  EXPECT_FALSE(dialogs_->requests[0].confirm_overwrite);  // the dialog asks itself
  // A file that cannot be written is reported, not confirmed.
  prompt_->clear();
  dialogs_->answer(path("no such folder/defs.nam"));
  dialog.save_name_list();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"An error occurred while saving the name definitions: the "
                                     "file could not be written"});
  EXPECT_FALSE(std::filesystem::exists(path("no such folder")));
}

TEST_F(GeosoftNameListTest, SaveNamesTheFileAndAsksBeforeReplacingOne) {
  struct Case {
    const char* chosen;
    const char* written;
    bool exists;
    kestrine::prompt::Answer answer;  // to the overwrite question, when asked
  };
  using A = kestrine::prompt::Answer;
  const Case cases[] = {
      {"a", "a.nam", false, A::Yes},     {"b.txt", "b.txt", false, A::Yes},
      {"c.NAM", "c.NAM", false, A::Yes}, {"d.nam", "d.nam", true, A::No},
      {"e.nam", "e.nam", true, A::Yes},  {"f", "f.nam", true, A::No},
  };
  open_on_saved_columns();
  const std::string list = "Geosoft name list\r\nNumber of names: 3\r\n12 1\r\n0 1\r\n3 2.5\r\n";
  for (const Case& c : cases) {
    prompt_->clear();
    if (c.exists) write_file(c.written, "old");
    if (c.exists) prompt_->queue_answer(c.answer);
    GeosoftDefinitionsDialog dialog;
    dialogs_->answer(path(c.chosen));
    dialog.save_name_list();
    const bool writes = !c.exists || c.answer == A::Yes;
    EXPECT_EQ(read_file(c.written), writes ? list : "old") << c.chosen;
    std::vector<std::string> texts;
    if (c.exists) texts.push_back("That file already, exists, overwrite?");
    if (writes) texts.push_back("The names have been saved");
    EXPECT_EQ(prompt_->texts(), texts) << c.chosen;
    if (c.exists) {
      EXPECT_EQ(prompt_->shown()[0].buttons, kestrine::prompt::Buttons::YesNo);
    }
  }
  // A cancelled file dialog writes nothing and says nothing.
  prompt_->clear();
  GeosoftDefinitionsDialog dialog;
  dialogs_->answer(std::nullopt);
  dialog.save_name_list();
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_FALSE(std::filesystem::exists(path(".nam")));
}

TEST_F(GeosoftNameListTest, CommandsPutTheWorkingFolderBack) {
  open_on_saved_columns();
  std::filesystem::create_directories(path("elsewhere"));
  const std::filesystem::path start = std::filesystem::current_path();
  dialogs_->moves_to = path("elsewhere");
  GeosoftDefinitionsDialog dialog;
  dialogs_->answer(path("kept.nam"));
  dialog.save_name_list();
  EXPECT_EQ(std::filesystem::current_path(), start);
  dialogs_->answer(path("kept.nam"));
  dialog.read_name_list();
  EXPECT_EQ(std::filesystem::current_path(), start);
  dialogs_->answer(path("missing.nam"));
  dialog.read_name_list();
  EXPECT_EQ(std::filesystem::current_path(), start);
  dialogs_->answer(std::nullopt);
  dialog.save_name_list();
  EXPECT_EQ(std::filesystem::current_path(), start);
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"The names have been saved", "The names have been read",
                                      "That file does not exist"}));
}

// Every scale comes back as the same single-precision value: the values a user types
// and a spread of bit patterns over the whole finite range.
TEST_F(GeosoftNameListTest, ScalesReadBackExactly) {
  std::vector<float> values = {0.1f,  1.0f / 3.0f, 2.5f,  -0.5f,           1e-7f,  123456.79f,
                               1e20f, 3.4e38f,     -0.0f, 1.17549435e-38f, 1e-45f, 16777217.0f};
  std::mt19937 random(126);
  while (values.size() < 20000) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isfinite(v)) values.push_back(v);
  }
  for (size_t first = 0; first < values.size(); first += kColumnSlots) {
    UserColumnDefinitions d;
    int32_t count = 0;
    for (size_t k = first; k < values.size() && count < kColumnSlots; ++k) {
      ++count;
      d.user_field_code[static_cast<size_t>(count)] = count % 200;
      d.user_scale[static_cast<size_t>(count)] = values[k];
    }
    const NameList list = parse_name_list(name_list_text(d, count));
    ASSERT_EQ(list.outcome, NameList::Outcome::Read);
    ASSERT_EQ(list.entries.size(), static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
      ASSERT_TRUE(list.entries[static_cast<size_t>(i - 1)]);
      const NameListEntry& e = *list.entries[static_cast<size_t>(i - 1)];
      EXPECT_EQ(e.code, i % 200);
      EXPECT_EQ(std::bit_cast<uint32_t>(e.scale),
                std::bit_cast<uint32_t>(d.user_scale[static_cast<size_t>(i)]))
          << d.user_scale[static_cast<size_t>(i)];
    }
  }
  // Through the dialog: saved, changed, read back.
  open_on_saved_columns();
  import_state().user_columns.user_scale[2] = 0.1f;
  import_state().user_columns.user_scale[3] = 1.0f / 3.0f;
  GeosoftDefinitionsDialog dialog;
  dialogs_->answer(path("thirds.nam"));
  dialog.save_name_list();
  choose_entry(dialog, 1, 3);
  type_scale(dialog, 3, "7");
  dialogs_->answer(path("thirds.nam"));
  dialog.read_name_list();
  EXPECT_EQ(codes(dialog, 3), (std::vector<ColumnFieldCode>{12, 0, 3}));
  EXPECT_EQ(scales(dialog, 3), (std::vector<float>{1.0f, 0.1f, 1.0f / 3.0f}));
}

TEST_F(GeosoftNameListTest, ReadTakesWholeListsAndKeepsWhatABrokenOneRead) {
  const std::string head = "Geosoft name list\r\nNumber of names: ";
  const std::string lead = "An error occurred while reading the name definitions: ";
  const char* read = "The names have been read";
  const char* bad = "The file does not appear to have the correct format";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
    std::vector<ColumnFieldCode> codes;  // columns 1 to 4 afterwards
    std::vector<float> scales;
    const char* first_cell;  // the grid's database name of column 1 afterwards
  };
  // Before: codes 31, 3, 1 with scales 1, 1, .5, and column 4 (not named) 9 with 7.
  const std::vector<ColumnFieldCode> kept_codes = {31, 3, 1, 9};
  const std::vector<float> kept_scales = {1, 1, 0.5f, 7};
  const Case cases[] = {
      {"whole",
       head + "3\r\n12 1\r\n0 1\r\n3 2.5\r\n",
       read,
       {12, 0, 3, 0},
       {1, 1, 2.5f, 1},
       "C1X"},
      {"header case", "Geosoft Name List\r\nNumber of names: 1\r\n12 1\r\n", bad, kept_codes,
       kept_scales, "P1"},
      {"header blank", "Geosoft name list \r\nNumber of names: 1\r\n12 1\r\n", bad, kept_codes,
       kept_scales, "P1"},
      {"count text", head + "x\r\n12 1\r\n", bad, kept_codes, kept_scales, "P1"},
      {"count empty", head + "\r\n12 1\r\n", bad, kept_codes, kept_scales, "P1"},
      {"count zero", head + "0\r\n12 1\r\n", read, kept_codes, kept_scales, "P1"},
      {"count negative", head + "-2\r\n", read, kept_codes, kept_scales, "P1"},
      {"blank entry",
       head + "3\r\n12 1\r\n   \r\n5 2.5\r\n",
       read,
       {12, 3, 5, 0},
       {1, 1, 2.5f, 1},
       "C1X"},
      {"two blanks", head + "1\r\n12  4\r\n", read, {12, 0, 0, 0}, {0, 1, 1, 1}, "C1X"},
      {"fewer", head + "1\r\n5 2\r\n", read, {5, 0, 0, 0}, {2, 1, 1, 1}, "TransmitterCurrent"},
      {"more fields",
       head + "2\r\n 12 1.5 extra \r\n4 3\r\n",
       read,
       {12, 4, 0, 0},
       {1.5f, 3, 1, 1},
       "C1X"},
      {"count rounds half to even",
       head + "2.5\r\n12 1\r\n4 3\r\n9 9\r\n",
       read,
       {12, 4, 0, 0},
       {1, 3, 1, 1},
       "C1X"},
      {"CR ends",
       "Geosoft name list\rNumber of names: 2\r12 1\r4 3\r",
       read,
       {12, 4, 0, 0},
       {1, 3, 1, 1},
       "C1X"},
      {"LF ends, no last end",
       "Geosoft name list\nNumber of names: 2\n12 1\n4 3",
       read,
       {12, 4, 0, 0},
       {1, 3, 1, 1},
       "C1X"},
      {"truncated",
       head + "3\r\n12 1\r\n0 2\r\n",
       lead + "the list ends after 2 of its 3 entries",
       {12, 0, 1, 9},
       {1, 2, 0.5f, 7},
       "P1"},
      {"no count line", "Geosoft name list\r\n", lead + "the list ends before its count line",
       kept_codes, kept_scales, "P1"},
      {"short count line", "Geosoft name list\r\nNames: 3\r\n12 1\r\n",
       lead + "the count line is shorter than 17 characters", kept_codes, kept_scales, "P1"},
      {"one field",
       head + "2\r\n12 1\r\n4\r\n",
       lead + "entry 2 has no scale",
       {12, 3, 1, 9},
       {1, 1, 0.5f, 7},
       "P1"},
      {"too many", head + "2561\r\n", lead + "the list names more than 2560 columns", kept_codes,
       kept_scales, "P1"},
      {"code past the table", head + "2\r\n12 1\r\n2561 1\r\n", bad, kept_codes, kept_scales, "P1"},
      {"negative code", head + "2\r\n-1 1\r\n4 1\r\n", bad, kept_codes, kept_scales, "P1"},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    open_on_three_columns();
    import_state().user_columns.user_field_code[4] = 9;
    import_state().user_columns.user_scale[4] = 7.0f;
    write_file("in.nam", c.bytes);
    GeosoftDefinitionsDialog dialog;
    dialogs_->answer(path("in.nam"));
    dialog.read_name_list();
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(codes(dialog, 4), c.codes) << c.what;
    EXPECT_EQ(scales(dialog, 4), c.scales) << c.what;
    EXPECT_EQ(dialog.cell(1, 4), c.first_cell) << c.what;
    // Reading changes the dialog's copy only; the count stays.
    EXPECT_EQ(in_force().user_field_code[1], 31) << c.what;
    EXPECT_EQ(dialog.definitions().user_name_count, 3) << c.what;
  }
  ASSERT_FALSE(dialogs_->requests.empty());
  EXPECT_EQ(dialogs_->requests[0].title, "Select the Geosoft name definition file to read");
  EXPECT_FALSE(dialogs_->requests[0].save);
}

TEST_F(GeosoftNameListTest, ReadFindsAMissingFileOrACancel) {
  open_on_three_columns();
  GeosoftDefinitionsDialog dialog;
  dialogs_->answer(path("none.nam"));
  dialog.read_name_list();
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"That file does not exist"});
  dialogs_->answer(std::nullopt);
  dialog.read_name_list();
  EXPECT_EQ(prompt_->texts().size(), 1u);
  // A name that differs in letter case only is found.
  write_file("Upper.NAM", "Geosoft name list\r\nNumber of names: 1\r\n5 2\r\n");
  dialogs_->answer(path("upper.nam"));
  dialog.read_name_list();
  EXPECT_EQ(prompt_->texts().back(), "The names have been read");
  EXPECT_EQ(dialog.definitions().user_field_code[1], 5);
}

// A user's comma-decimal locale changes neither the texts typed and shown nor the file.
class CommaLocaleGeosoftNameList : public GeosoftNameListTest {};

TEST_F(CommaLocaleGeosoftNameList, ScalesKeepTheirPoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  open_on_saved_columns();
  GeosoftDefinitionsDialog dialog;
  EXPECT_EQ(dialog.cell(3, 3), " 2.5");
  type_scale(dialog, 1, "0,25");
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Data scale is invalid"});
  type_scale(dialog, 2, "0.25");
  dialogs_->answer(path("comma.nam"));
  dialog.save_name_list();
  EXPECT_EQ(read_file("comma.nam"),
            "Geosoft name list\r\nNumber of names: 3\r\n12 1\r\n0 0.25\r\n3 2.5\r\n");
  type_scale(dialog, 3, "4");
  dialogs_->answer(path("comma.nam"));
  dialog.read_name_list();
  EXPECT_EQ(scales(dialog, 3), (std::vector<float>{1.0f, 0.25f, 2.5f}));
  EXPECT_EQ(dialog.cell(2, 3), " .25");
  dialog.base_frequency_text = "0.125";
  dialog.next();
  EXPECT_EQ(import_state().column_header_values.base_frequency, 0.125f);
}

}  // namespace
}  // namespace orvex::import
