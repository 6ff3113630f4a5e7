// The table viewer's window size: a stored size is taken only when larger than the
// design in both directions, it is written as "w;h" in the C locale, a window made
// smaller springs back, and the grid and buttons follow the window's size.
#include "../support/settings_test_support.h"

#include "mainwin/database/table_form_size.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvex::mainwin {
namespace {

class TableFormSizeTest : public util::testing::SettingsTest {
 protected:
  void store(const std::string& text) {
    int32_t status = 0;
    ASSERT_EQ(
        kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        "Vantorel", "Orvexbase", "TableFormSize", text, status),
        0);
  }
  std::string read_back() {
    return kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                          "Vantorel", "Orvexbase", "TableFormSize", "<none>");
  }
};

TEST_F(TableFormSizeTest, AStoredSizeIsTakenOnlyWhenWiderAndHigherThanTheDesign) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    std::optional<TwipsSize> taken;
  };
  const Case cases[] = {
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {"12000;6000", TwipsSize{12000, 6000}},
      {"12000.5;6000.25", TwipsSize{12000.5, 6000.25}},
      {"12000,6000", TwipsSize{12000, 6000}},
      {" 12000 ; 6000 ", TwipsSize{12000, 6000}},
      {"12000;5130", std::nullopt},    // height only equal
      {"11430;6000", std::nullopt},    // width only equal
      {"20000;4000", std::nullopt},    // lower
      {"9000;9000", std::nullopt},     // narrower
      {"abc;6000", std::nullopt},      // a token that is no number counts as 0
      {"12000", std::nullopt},         // no height
      {"12000,5;6000", std::nullopt},  // a comma splits: "5" is the height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
    if (c.stored) store(c.stored);
    EXPECT_EQ(stored_table_form_size(table_form_design_size), c.taken);
  }
}

TEST_F(TableFormSizeTest, TheSizeIsWrittenAsWidthAndHeightInTheCLocale) {
  struct Case {
    TwipsSize size;
    const char* text;
  };
  const Case cases[] = {
      {{12345, 6789}, "12345;6789"},
      {{11430.5, 5130.25}, "11430.5;5130.25"},
      {{15000.123456789, 8000}, "15000.12;8000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table_form_size_text(c.size), c.text);
    save_table_form_size(c.size);
    EXPECT_EQ(read_back(), c.text);
  }
  // What was written is what the next opening takes.
  save_table_form_size({12345, 6789});
  EXPECT_EQ(stored_table_form_size(table_form_design_size), (TwipsSize{12345, 6789}));
}

TEST(TableFormLayout, ASmallerWindowSpringsBackAndTheControlsFollowTheSize) {
  const TwipsSize design = table_form_design_size;
  struct SpringCase {
    TwipsSize size;
    bool springs_back;
  };
  const SpringCase springs[] = {
      {{11430, 5130}, false}, {{20000, 9000}, false}, {{11429, 9000}, true},
      {{20000, 5129}, true},  {{100, 100}, true},
  };
  for (const SpringCase& c : springs) {
    const auto back = table_form_spring_back(c.size, design);
    EXPECT_EQ(back.has_value(), c.springs_back) << c.size.width << " x " << c.size.height;
    if (back) {
      EXPECT_EQ(*back, design);
    }
  }
  struct LayoutCase {
    TwipsSize size;
    TableFormLayout layout;
  };
  const LayoutCase layouts[] = {
      {{11430, 5130}, {{30, 30, 11370, 4005}, 4170, 7570, 9880}},
      {{15000, 8000}, {{30, 30, 14940, 6875}, 7040, 11140, 13450}},
  };
  for (const LayoutCase& c : layouts) EXPECT_EQ(table_form_layout(c.size), c.layout);
}

}  // namespace
}  // namespace orvex::mainwin
