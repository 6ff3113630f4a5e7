// The unit letters that Zonge files put behind their values. Each kind of value has
// its own table of letters and keeps its own unit: magnitudes in mV, resistivities and
// standard deviations in ohm-m, contact resistances in kohm.
#pragma once

#include <optional>
#include <string>

namespace orvex::import {

enum class ZongeUnit {
  ChannelMagnitude,   // M, U, K (a channel line's magnitude)
  HarmonicMagnitude,  // M, U (harmonic lines of raw and AVG files)
  Resistivity,        // U, M, K (resistivity and standard deviation)
  ContactResistance,  // K, M
};

struct ZongeUnitValue {
  std::string text;             // the field with its unit letter blanked, for messages
  std::optional<double> value;  // in the kept unit; none when the text is not a number
};

ZongeUnitValue read_zonge_unit_value(std::string field, ZongeUnit unit);

}  // namespace orvex::import
