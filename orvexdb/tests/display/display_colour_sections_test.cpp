// The colour sections of a pseudosection panel: the lists by data type, the colour index
// and range each section takes, and the colour of a value through the library's ramp.
#include "pseudosection_test_support.h"

#include "../support/rainbow_colour.h"

#include "display/pseudosection/colour_sections.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/program_preferences.h"
#include "util/runtime/support_libraries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orvex::display {
namespace {

using testing::PanelTest;

class ColourSectionsTest : public PanelTest {
 protected:
  static void pair(int32_t k, double lo, double hi) {
    util::program_preferences().colour_ranges[static_cast<size_t>(k)] = {lo, hi};
  }
  // The library's own colour of a position, packed red + 256 green + 65536 blue.
  static int32_t library_colour(float f) { return orvex::testing::library_rainbow_colour(f); }
};

TEST_F(ColourSectionsTest, SectionsTakeTheirIndexAndRange) {
  struct Case {
    const char* what;
    int32_t section;
    std::function<void()> prepare;
    int32_t index;
    float lo, hi;
  };
  const std::vector<Case> cases = {
      {"resistivity pair starting at 0 is ignored", 0, [] { pair(1, 0, 50); }, 1, 1, 100},
      {"resistivity pair", 0, [] { pair(1, 10, 1000); }, 1, 10, 1000},
      {"res model reads the resistivity pair", 12, [] { pair(1, 10, 1000); }, 2, 10, 1000},
      {"resistivity without a pair spans the data", 0,
       [] {
         v().value_ranges[1] = {99.6f, 363.4f};
       },
       1, 99.6f, 363.4f},
      {"the resistivity pair comes before the data", 0,
       [] {
         pair(1, 10, 1000);
         v().value_ranges[1] = {99.6f, 363.4f};
       },
       1, 10, 1000},
      {"res model without a pair spans the model values", 12,
       [] {
         v().value_ranges[2] = {50, 80};
       },
       2, 50, 80},
      {"resistivities not above 0 keep the default scale", 0,
       [] {
         v().value_ranges[1] = {0, 80};
       },
       1, 1, 100},
      {"Z score default", 14, [] {}, 4, 0, 5},
      {"Z score pair by size", 14, [] { pair(4, -3, 8); }, 4, 0, 8},
      {"Vp polarity", 11, [] {}, 9, -0.0001f, 0.0001f},
      {"num repeats of one", 16, [] { v().cell_count_maxima[4] = 1; }, 21, 0.95f, 1.05f},
      {"contact resistance on an empty data range", 4,
       [] {
         v().value_ranges[12] = {0, 0};
       },
       12, -1, 1},
      {"TxI follows the data", 3,
       [] {
         v().value_ranges[11] = {2, 9};
       },
       11, 2, 9},
      {"reversed pair is ignored", 1, [] { pair(5, 4, 2); }, 5, 0, 5},
      {"file number", 21, [] { node_display_state().file_list_count = 3; }, 20, 1, 3},
  };
  for (const Case& c : cases) {
    util::reset_program_preferences();
    s() = DisplayState{};
    v() = view::ViewState{};
    c.prepare();
    ColourSetting setting;
    set_display_index_and_range(c.section, setting);
    EXPECT_EQ(setting.section, c.section) << c.what;
    EXPECT_EQ(setting.colour_index, c.index) << c.what;
    EXPECT_FLOAT_EQ(setting.range_min, c.lo) << c.what;
    EXPECT_FLOAT_EQ(setting.range_max, c.hi) << c.what;
    EXPECT_EQ(s().display_window_index, -1) << c.what;
  }
}

TEST_F(ColourSectionsTest, CsemSectionsChooseTheirTableAndUnknownSectionsKeepTheirs) {
  v().loaded_survey_type = 10;
  v().window_value_ranges[2] = {3, 30};
  ColourSetting c;
  set_display_index_and_range(6, c);
  EXPECT_EQ(s().display_window_index, 2);
  EXPECT_EQ(c.colour_index, 1);
  EXPECT_FLOAT_EQ(c.range_min, 3);
  EXPECT_FLOAT_EQ(c.range_max, 30);

  set_display_index_and_range(1, c);
  EXPECT_EQ(s().display_csem_slot, 2);
  EXPECT_EQ(s().display_window_index, -1);
  EXPECT_EQ(c.colour_index, 5);
  EXPECT_FLOAT_EQ(c.range_min, -1000);

  v().loaded_survey_type = 1;
  c = {3, 7, 2.5f, 4.5f};
  set_display_index_and_range(99, c);
  EXPECT_EQ(c.colour_index, 7);
  EXPECT_FLOAT_EQ(c.range_min, 2.5f);
  EXPECT_FLOAT_EQ(c.range_max, 4.5f);

  // A negative section while the program fills the lists becomes the first one.
  s().display_updating = true;
  EXPECT_TRUE(set_display_index_and_range(-1, c));
  EXPECT_EQ(c.section, 0);
  EXPECT_EQ(c.colour_index, 1);
}

TEST_F(ColourSectionsTest, ListsFollowTheDataType) {
  const auto td = time_domain_sections();
  ASSERT_EQ(td.size(), 24u);
  EXPECT_EQ(td.front(), "Resistivity");
  EXPECT_EQ(td.back(), "Mx Target Misfit");
  const auto fd = frequency_domain_sections();
  EXPECT_EQ(fd[1], "DC Phz");
  EXPECT_EQ(fd[13], "Phz Model");
  EXPECT_EQ(csem_sections(3, {0, 1, 4, 16}),
            (std::vector<std::string>{"DC Mag", "DC Phz", "DC Real", "DC Imag", "TxI",
                                      "Decoupled AppRho", "AppRho 4.0Hz", "AppRho 16.0Hz"}));
  EXPECT_EQ(csem_sections(3, {0, 1, 4}).size(), 5u) << "centres that do not match the count";
  const auto first = initial_sections();
  EXPECT_EQ(first[8], "Num C<P");
  EXPECT_EQ(first[9], "Num C>P");
  EXPECT_EQ(first[15], "Mx Z score");
  EXPECT_EQ(first[22], "Res Target Misfir");
  EXPECT_EQ(section_list_for(2, 10), SectionList::Csem);
  EXPECT_EQ(section_list_for(2, 1), SectionList::FrequencyDomain);
  EXPECT_EQ(section_list_for(1, 10), SectionList::TimeDomain);
}

TEST_F(ColourSectionsTest, ValuesBecomeColoursOfTheLibraryRamp) {
  struct Case {
    const char* what;
    int32_t index;
    float lo, hi, value;
    int32_t log_res, conductivity, absolute_vp;
    float fraction;  // -1: white, value unchanged
  };
  const std::vector<Case> cases = {
      {"resistivity 0 is white", 1, 1, 100, 0, 0, 0, 0, -1},
      {"any value at -9990 is white", 5, 0, 5, -9990, 0, 0, 0, -1},
      {"Z score -9999 is white", 4, 0, 5, -9999, 0, 0, 0, -1},
      {"Z score -9995 is coloured by its size", 4, 0, 10000, -9995, 0, 0, 0, 0.9995f},
      {"log scale", 1, 1, 100, 10, 1, 0, 0, 0.5f},
      {"linear scale", 1, 0, 100, 25, 0, 0, 0, 0.25f},
      {"minimum and maximum", 2, 1, 100, 100, 1, 0, 0, 1},
      {"conductivity reverses", 1, 1, 100, 10, 1, 1, 0, 0.5f},
      {"conductivity reverses the bottom", 1, 1, 100, 1, 0, 1, 0, 1},
      {"Vp polarity negative", 9, -0.0001f, 0.0001f, -3, 0, 0, 0, 0},
      {"Vp polarity positive", 9, -0.0001f, 0.0001f, 3, 0, 0, 0, 1},
      {"absolute Vp", 9, -0.0001f, 0.0001f, -3, 0, 0, 1, 1},
      {"above the range", 5, 0, 5, 9, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    auto& p = util::program_preferences();
    p.DisplayLogRes = c.log_res;
    p.DisplayResAsConductivitiy = c.conductivity;
    p.DisplayAbsoluteVP = c.absolute_vp;
    float v = c.value;
    int32_t pcol = -5;
    ASSERT_TRUE(get_display_value(c.index, c.lo, c.hi, v, pcol)) << c.what;
    if (c.fraction < 0) {
      EXPECT_EQ(pcol, 16777215) << c.what;
      EXPECT_EQ(v, c.value) << c.what;
    } else {
      EXPECT_NEAR(v, c.fraction, 1e-5) << c.what;
      EXPECT_EQ(pcol, library_colour(v)) << c.what;
    }
  }
  EXPECT_NE(library_colour(0), library_colour(1));
}

}  // namespace
}  // namespace orvex::display
