// The unit letters of Zonge values: each kind of value has its own table and keeps its
// own unit.
#include "import/readers/zonge/zonge_units.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvex::import {
namespace {

struct UnitCase {
  const char* field;
  ZongeUnit unit;
  std::optional<double> value;
  const char* text;  // as a message shows the field
};

TEST(ZongeUnits, EachKindOfValueReadsItsOwnLetters) {
  const UnitCase cases[] = {
      {"15.2M", ZongeUnit::ChannelMagnitude, 15.2, "15.2 "},
      {"15.2U", ZongeUnit::ChannelMagnitude, 0.0152, "15.2 "},
      {"15.2", ZongeUnit::ChannelMagnitude, 15200, "15.2"},
      {"15.2K", ZongeUnit::ChannelMagnitude, 1.52e7, "15.2 "},
      {"15.2k", ZongeUnit::ChannelMagnitude, 1.52e7, "15.2 "},
      {"15.2X", ZongeUnit::ChannelMagnitude, std::nullopt, "15.2X"},
      {"25M", ZongeUnit::HarmonicMagnitude, 25, "25 "},
      {"25U", ZongeUnit::HarmonicMagnitude, 0.025, "25 "},
      {"25", ZongeUnit::HarmonicMagnitude, 25000, "25"},
      {"25K", ZongeUnit::HarmonicMagnitude, std::nullopt, "25K"},
      {"1.5K", ZongeUnit::Resistivity, 1500, "1.5 "},
      {"1.5M", ZongeUnit::Resistivity, 0.0015, "1.5 "},
      {"1.5U", ZongeUnit::Resistivity, 1.5e-6, "1.5 "},
      {"1.5R", ZongeUnit::Resistivity, 1.5, "1.5 "},
      {"2.5K", ZongeUnit::ContactResistance, 2.5, "2.5 "},
      {"2500", ZongeUnit::ContactResistance, 2.5, "2500"},
      {"2.5M", ZongeUnit::ContactResistance, 2500, "2.5 "},
      {"abc", ZongeUnit::ContactResistance, std::nullopt, "ab "},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.field);
    const ZongeUnitValue v = read_zonge_unit_value(c.field, c.unit);
    EXPECT_EQ(v.text, c.text);
    ASSERT_EQ(v.value.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_NEAR(*v.value, *c.value, std::abs(*c.value) * 1e-12);
    }
  }
}

}  // namespace
}  // namespace orvex::import
