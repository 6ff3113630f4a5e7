// The values the pieces of one import share: the format code of the file, the two
// dipoles of the reading being imported (beside current_reading), the array type and
// dipole spacing, the collar positions of downhole holes, and the choices of the
// inversion-result import.
#pragma once

#include "db/null_values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// One electrode of a dipole being imported.
struct ImportElectrode {
  std::string Line;
  double LineNumber = db::kNullValue;
  std::string Orientation;  // direction letter from an orientation column
  double Station = 0;
  double X = db::kNullValue;
  double Y = db::kNullValue;
  double Z = db::kNullCoord;
  double Depth = 0;
  double MapX = db::kNullValue;
  double MapY = db::kNullValue;
};

// One dipole of the reading being imported: C1 and C2 of the transmitter, P1 and P2 of
// the receiver.
struct ImportDipole {
  int16_t LineFixed = 0;  // -1: the import window gave the line
  std::string Line;
  std::string LineSuffix;
  double LineNumber = db::kNullValue;
  std::string Line2;
  std::string Line2Suffix;
  double Line2Number = db::kNullValue;
  ImportElectrode ElectrodeA;
  ImportElectrode ElectrodeB;
};

// The TEM high/low-gain merge window that the decay graph of TEM data marks: a line at
// the centre time and a band over the taper while the centre is above 0.
struct TemMergeMarker {
  double centre_time = -1;
  double taper_start = 0;
  double taper_end = 0;
};

struct ImportState {
  int32_t import_file_type = -1;  // -1 while no file has been classified
  ImportDipole import_tx_dipole;
  ImportDipole import_rx_dipole;
  std::string import_array_type_name;
  float dipole_spacing = 0;
  double tx_collar_position = 0;
  double rx_collar_position = 0;
  bool merge_by_location_table = false;
  int32_t matched_downhole_type = 0;
  // Reading IDs the current line of a UBC result lists, entries 1 to the count.
  int32_t listed_reading_count = 0;
  std::vector<std::string> listed_reading_ids = std::vector<std::string>(257);
  // Set by the TEM reader; cleared when the TEM channel preferences change.
  TemMergeMarker tem_merge_marker;
};

ImportState& import_state();
void reset_import_state();

// The electrode positions of both dipoles back to unset before a reader fills them.
void reset_import_electrodes();

}  // namespace orvex::import
