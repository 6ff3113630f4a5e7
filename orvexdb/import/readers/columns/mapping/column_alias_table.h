// The vocabulary by which column names of column files and channel names of Geosoft
// databases are recognised: aliases in upper case, in ordered groups, each group giving
// one field code or a rule that works the code out (column_name_mapping.cpp applies them).
#pragma once

#include "import/readers/columns/mapping/column_mapping.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::import {

// How a group's code is settled for a column.
enum class AliasRule {
  Fixed,                    // the group's code
  NorthLine,                // C1N...: the Y code (line + 3) for directions above 1, else the line
  EastLine,                 // C1E...: the line code for direction 2, else the X code (line + 2)
  C1StationOrHarmonic,      // "F1" beyond the tenth column is harmonic phase 193
  ReceiverStationOrWindow,  // M1, M2: windows 1, 2 beyond the fourth column, else the station
  Chargeability,            // Mx, recoding an earlier "IP" column to the current
  Resistivity,              // the first column wins, but any later one displaces "RESCALC"
  OffTimeOrDate,            // the date in a SMARTem24 file, else the off time
  WindowValue,              // 128 + the number after the prefix + the window offset
  LetteredWindow,           // 128 + 10 + the letter after the prefix (A = 0)
  WindowWidth,              // 64 + the number after the prefix
  MagnitudeHarmonic,        // MAG h
  HarmonicMagnitude,        // h MG
  PhaseHarmonic,            // PHI h
  HarmonicPhase,            // h IP
};

// Which column keeps a code that several columns name.
enum class Wins { First, Last };

struct AliasGroup {
  AliasRule rule;
  ColumnFieldCode code;  // the fixed code, or the base the rule works from
  Wins wins;
  std::string_view prefix;  // for the numbered rules: the text before the number
  std::vector<std::string_view> aliases;
};

// The groups in the order they are tested.
const std::vector<AliasGroup>& column_alias_groups();

// The position in column_alias_groups() of the group that holds the key, compared exactly
// (no trimming, no prefix match); -1 when none does.
int32_t find_alias_group(std::string_view key);

}  // namespace orvex::import
