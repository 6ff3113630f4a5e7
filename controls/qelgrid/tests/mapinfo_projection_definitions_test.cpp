// MapInfo projection definition lines: the built-in list, and the parser's fields,
// refusals and messages.
#include "qelgrid/projections/mapinfo/mapinfo_default_projections.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_definitions.h"

#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qelgrid::projections;
using MapInfoTestId = MapInfoParameterId;

TEST(MapInfoDefaultProjections, LinesOfTheBuiltInList) {
  const std::pair<int32_t, std::string> lines[] = {
      {0, ""},
      {1, "\"--- Non-Earth ---\""},
      {9, "\"Non-Earth (kilometers)\", 0, 1"},
      {11, "\"AMG Zone 47 (AGD 66)\", 8, 12, 7, 99, 0, 0.9996, 500000, 10000000"},
      {35, "\"AMG Zone 58 (AGD 84)\", 8, 13, 7, 165, 0, 0.9996, 500000, 10000000"},
      {37,
       "\"UTM Zone 1, Southern Hemisphere (WGS 84)\", 8, 104, 7, -177, 0, 0.9996, 500000, "
       "10000000"},
      {156, "\"UTM Zone 60, Northern Hemisphere (WGS 84)\", 8, 104, 7, 177, 0, 0.9996, 500000, 0"},
      {157, ""},
  };
  for (const auto& [j, text] : lines) EXPECT_EQ(default_mapinfo_projection_line(j), text) << j;
}

class MapInfoDefinitionParse : public ::testing::Test {
 protected:
  void SetUp() override {
    build_mapinfo_lists(lists_);
    kestrine::prompt::install_prompt(prompt_);
  }
  MapInfoLists lists_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>(
          kestrine::prompt::ScriptedPrompt::Mode::Strict);
};

TEST_F(MapInfoDefinitionParse, AcceptedLinesFillTheirFields) {
  ProjectionDefinitionRecord r;
  ASSERT_TRUE(parse_mapinfo_projection_line("\"Non-Earth (meters)\", 0, 7", lists_, r));
  EXPECT_EQ(r.name, "Non-Earth (meters)");
  EXPECT_EQ(r.datum_number, 0);
  EXPECT_EQ(r.units_number, 7);
  for (const auto& p : r.parameters) EXPECT_FALSE(p.present);

  r = {};
  ASSERT_TRUE(parse_mapinfo_projection_line(default_mapinfo_projection_line(37 + 54), lists_, r));
  EXPECT_EQ(r.name, "UTM Zone 55, Southern Hemisphere (WGS 84)");
  EXPECT_EQ(r.projection_type, 8);
  EXPECT_EQ(r.datum_number, 104);
  EXPECT_EQ(r.parameter(MapInfoTestId::longitude_origin).value, 147);
  EXPECT_TRUE(r.parameter(MapInfoTestId::latitude_origin).present);
  EXPECT_EQ(r.parameter(MapInfoTestId::scale_factor).value, 0.9996);
  EXPECT_EQ(r.parameter(MapInfoTestId::false_easting).value, 500000);
  EXPECT_EQ(r.parameter(MapInfoTestId::false_northing).value, 10000000);
  EXPECT_FALSE(r.parameter(MapInfoTestId::standard_parallel_1).present);
  EXPECT_EQ(r.parameter(MapInfoTestId::standard_parallel_2).value, -99999);

  struct Case {
    const char* what;
    std::string line;
    bool four, six;
    int32_t units;
    bool units_present;
    std::vector<double> four_values, six_values;
  };
  const std::string tm = ", 104, 7, 147, 0, 0.9996, 500000, 0";
  const std::vector<Case> cases = {
      {"3008: six then four values",
       "\"A\", 3008" + tm + ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10",
       true,
       true,
       7,
       true,
       {7, 8, 9, 10},
       {1, 2, 3, 4, 5, 6}},
      {"2008: four values",
       "\"A\", 2008" + tm + ", 1, 2, 3, 4",
       true,
       false,
       7,
       true,
       {1, 2, 3, 4},
       {0, 0, 0, 0, 0, 0}},
      {"units km",
       "\"A\", 8, 104, \"km\", 147, 0, 0.9996, 500000, 0",
       false,
       false,
       1,
       true,
       {0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0}},
      {"projection 1 reads no units",
       "\"A\", 1, 104",
       false,
       false,
       7,
       false,
       {0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0}},
      {"projection 34 ignores what follows",
       "\"A\", 34, 104, 7, 1, 2, 3",
       false,
       false,
       7,
       true,
       {0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0}},
      {"halves round to even",
       "\"A\", 8.5, 104.5, 6.5, 147, 0, 1, 0, 0",
       false,
       false,
       6,
       true,
       {0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectionDefinitionRecord d;
    ASSERT_TRUE(parse_mapinfo_projection_line(c.line, lists_, d));
    EXPECT_EQ(d.four_values_present, c.four);
    EXPECT_EQ(d.six_values_present, c.six);
    EXPECT_EQ(d.units_number, c.units);
    EXPECT_EQ(d.units_present, c.units_present);
    EXPECT_EQ(std::vector<double>(d.four_values.begin(), d.four_values.end()), c.four_values);
    EXPECT_EQ(std::vector<double>(d.six_values.begin(), d.six_values.end()), c.six_values);
    EXPECT_EQ(d.datum_number, 104);
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(MapInfoDefinitionParse, DatumOfValuesAndBounds) {
  ProjectionDefinitionRecord r;
  ASSERT_TRUE(parse_mapinfo_projection_line(
      "\"D\", 8, 9999, 28, 1, 2, 3, 4, 5, 6, 7, 8, 7, 147, 0, 0.9996, 500000, 0", lists_, r));
  EXPECT_EQ(r.ellipsoid_number, 28);
  const std::vector<double> values{r.shift_x,    r.shift_y,    r.shift_z, r.rotation_x,
                                   r.rotation_y, r.rotation_z, r.scale,   r.prime_meridian};
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(r.parameter(MapInfoTestId::longitude_origin).value, 147);

  const std::string bounded =
      "\"B\", 8, 104, 7, 147, 0, 0.9996, 500000, 0 Bounds (-7745874, -1000) (7745874, 19995929)";
  ASSERT_TRUE(parse_mapinfo_projection_line("  " + bounded + "  ", lists_, r));
  EXPECT_EQ(r.definition, bounded);
  EXPECT_EQ(r.parameter(MapInfoTestId::false_northing).value, 0);
}

TEST_F(MapInfoDefinitionParse, RefusalsWithAndWithoutTheirMessage) {
  struct Case {
    std::string line;
    const char* message;  // "" for a silent refusal
  };
  const std::string tail = ", 0, 0.9996, 500000, 0";
  const std::vector<Case> cases = {
      {"\"A\", x, 104", "The Projection number is invalid : "},
      {"\"A\", 8, y, 7", "The Datum number is invalid : "},
      {"\"A\", 8, 104, mm, 147" + tail, "The Units index number is invalid : "},
      {"\"A\", 7, 104, 7, , 0, 30, 1, 0, 0", "The Longitude Origin is invalid : "},
      {"\"A\", 7, 104, 7, 1, x, 30, 1, 0, 0", "The Latitude Origin is invalid : "},
      {"\"A\", 3, 104, 7, 1, 0, s, -40, 0, 0", "The Standard parallel 1 is invalid : "},
      {"\"A\", 3, 104, 7, 1, 0, -10, s, 0, 0", "The Standard parallel 2 is invalid : "},
      {"\"A\", 7, 104, 7, 1, 0, a, 1, 0, 0", "The Azimuth is invalid : "},
      {"\"A\", 7, 104, 7, 1, 0, 30, k, 0, 0", "The Scale Factor is invalid : "},
      {"\"A\", 7, 104, 7, 1, 0, 30, 1, e, 0", "The False Easting is invalid : "},
      {"\"A\", 7, 104, 7, 1, 0, 30, 1, 0", "The False Northing is invalid : "},
      {"\"A\", 4, 104, 7, 1, 0, r", "The Range is invalid : "},
      {"\"A\", 1008, 104, 7", ""},
      {"\"A\", 35, 104, 7", ""},
      {"\"A\", 8, 151, 7, 147" + tail, ""},
      {"\"A\", 8, 0, 7, 147" + tail, ""},
      {"\"A\", 8, 104, 12, 147" + tail, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    prompt_->clear();
    ProjectionDefinitionRecord r;
    EXPECT_FALSE(parse_mapinfo_projection_line(c.line, lists_, r));
    if (*c.message) {
      ASSERT_EQ(prompt_->texts().size(), 1u);
      EXPECT_EQ(prompt_->texts()[0], std::string(c.message) + '\n' + c.line);
    } else {
      EXPECT_TRUE(prompt_->texts().empty());
    }
  }
  // The word bounds inside a name cuts the line there.
  prompt_->clear();
  ProjectionDefinitionRecord r;
  EXPECT_FALSE(parse_mapinfo_projection_line("\"Unbounded Grid\", 0, 7", lists_, r));
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The Projection number is invalid : \n\"Un"});
}

}  // namespace
