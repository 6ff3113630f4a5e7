// Placing one datum of a UBC observed or predicted data file on the stored reading it
// was exported from, turning its value and error into the reading's units and handing
// it to the reading store.
#pragma once

#include "db/readings/reading_match.h"
#include "import/driver/reader_call.h"
#include "import/readers/inversion/ubc_data_lines.h"

#include "dao/dao.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::import {

// What the reader knows of the file and the run for each datum.
struct UbcDatumContext {
  bool three_d = false;
  bool observed = false;
  int32_t file_index = 0;  // 0 the potential file, 1 the chargeability file
  Ubc2dLayout layout = Ubc2dLayout::Flat;
  bool general_receiver = false;  // 3-D: the receiver line gives elevations
  int32_t coordinate_mode = -1;   // 1 map, 0 local, -1 none
  bool drillholes = false;        // the drillhole electrodes are looked up
  bool companion_open = false;
  int32_t survey_file_id = 0;  // of the reading a companion line loaded last
};

// The electrodes of a transmitter or receiver line into the import dipoles.
void read_ubc_transmitter(const UbcFields& f, bool three_d, bool general);
void read_ubc_receiver(const UbcFields& f, const UbcDatumContext& context);

// The value column of a receiver line and the error taken from it (-9999 when the line
// gives none).
struct UbcValue {
  double value = 0;
  double error = -9999;
};
UbcValue ubc_value(const UbcFields& f, const UbcDatumContext& context);

// A companion line: its running number and the fields after it, of which the first is
// the ReadingID of the stored reading; nothing when the number or that ID is not a whole
// 32-bit number (outside text never reaches a criterion).
struct CompanionLine {
  int32_t running_number = 0;
  int32_t reading_id = 0;
  std::vector<std::string> fields;
};
std::optional<CompanionLine> parse_companion_line(const std::string& line);

// The 2-D location-table search of a datum whose stations are in the import dipoles:
// the criteria text with its bound values.
using db::BoundCriteria;
BoundCriteria ubc_2d_location_criteria();

enum class UbcDatumOutcome {
  Stored,        // handed to the store, which took it
  StoreRefused,  // handed to the store, which refused it
  NotMatched,    // no stored reading: listed in the pane, not stored
  Refused,       // the file cannot be placed at all: message shown, the reader ends
};

// Steps 3 to 9 of one receiver datum of the import action.
UbcDatumOutcome store_ubc_datum(const UbcFields& receiver, UbcDatumContext& context,
                                ReaderCall& call);

}  // namespace orvex::import
