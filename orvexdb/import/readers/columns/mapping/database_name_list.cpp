#include "import/readers/columns/mapping/database_name_list.h"

#include "import/readers/columns/mapping/column_field_codes.h"

#include <array>
#include <string_view>

namespace orvex::import {

namespace {

// The fields of each electrode, from its line code on.
constexpr std::array<std::string_view, 9> kElectrodeFields = {
    "{T} Line", "{E}", "{E}X", "{E}Y", "{E}Z", "Map{E}X", "Map{E}Y", "{T} Line Orientation",
    "{E}Depth"};

std::string electrode_text(std::string_view pattern, std::string_view line_name,
                           std::string_view electrode) {
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.substr(i, 3) == "{T}") {
      text += line_name;
      i += 2;
    } else if (pattern.substr(i, 3) == "{E}") {
      text += electrode;
      i += 2;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace

std::vector<DatabaseNameEntry> database_name_entries(int32_t data_type) {
  const bool time_domain = data_type == 1;
  std::vector<DatabaseNameEntry> list = {
      {"Ignore", 0},
      {time_domain ? "Mx" : "Decoupled Phase", 1},
      {time_domain ? "TotalChargeability" : "Raw Phase", 2},
      {"ApparentResistivity", 3},
      {"SelfPotential", 4},
      {"TransmitterCurrent", 5},
      {"NumberCycles", 6},
      {"PrimaryVoltage", 7},
      {"StandardDeviation", 8},
      {"ContactResistance", 9},
  };
  struct Electrode {
    std::string_view line_name, name;
    ColumnFieldCode line_code;
  };
  for (const Electrode& e : {Electrode{"Tx1", "C1", 10}, Electrode{"Tx2", "C2", 20},
                             Electrode{"Rx1", "P1", 30}, Electrode{"Rx2", "P2", 40}})
    for (size_t k = 0; k < kElectrodeFields.size(); ++k)
      list.push_back({electrode_text(kElectrodeFields[k], e.line_name, e.name),
                      e.line_code + static_cast<ColumnFieldCode>(k)});
  constexpr std::array<std::string_view, 14> kReadingFields = {
      "Array type", "Dipole size", "Off-time", "Mx width", "Mx start", "Date",  "Reading Time",
      "PlotPoint",  "N level",     "UseData",  "UseRes",   "UseIP",    "VpErr", "PhzErr"};
  for (size_t k = 0; k < kReadingFields.size(); ++k)
    list.push_back({std::string(kReadingFields[k]), 50 + static_cast<ColumnFieldCode>(k)});
  if (time_domain) {
    for (int32_t n = 1; n <= field_code::kListedWindows; ++n)
      list.push_back({"IP" + std::to_string(n), field_code::kWindowValueBase + n});
    for (int32_t n = 1; n <= field_code::kLastWidthWindow; ++n)
      list.push_back({"Window" + std::to_string(n), field_code::kWindowWidthBase + n});
  } else {
    for (int32_t h = 1; h <= 9; h += 2)
      list.push_back({"Mag" + std::to_string(h), field_code::magnitude_code(h)});
    for (int32_t h = 1; h <= 9; h += 2)
      list.push_back({"Phi" + std::to_string(h), field_code::phase_code(h)});
  }
  return list;
}

}  // namespace orvex::import
