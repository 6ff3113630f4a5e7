// The values the pieces of one import share: the format code of the file, the action,
// the two dipoles of the reading being imported (beside current_reading), the window
// range the detection found, the dipole spacing the readers set, the oblique-line scan,
// the header flags of a column file and what the inversion-result import matched.
#pragma once

#include "db/null_values.h"
#include "db/readings/reading_record.h"
#include "import/import_reasons.h"
#include "import/readers/columns/header/column_header_values.h"
#include "import/readers/columns/mapping/column_mapping.h"
#include "util/sources/field_list.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import {

// What the import does with each decoded reading.
enum ImportAction : int32_t {
  kReadNamesOnly = -1,  // column files and Geosoft databases: the column names only
  kScan = 0,            // list the readings, store nothing
  kImport = 1,          // hand every reading to the reading store
  kExportListing = 2,   // write every reading to the listing file
};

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

// The electrode positions that a scan of an oblique line collects, and the line
// geometry derived from them when the scan ends. Rows and sweeps count from 1.
struct ObliqueLineScan {
  static constexpr int32_t kMaxSweeps = 32;
  static constexpr int32_t kInitialCapacity = 512;

  int32_t ElectrodeCount = 0;
  int32_t Capacity = 0;
  std::vector<int32_t> ElectrodeIds{0};
  std::vector<std::array<double, 5>> Electrodes{std::array<double, 5>{}};
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  double StartX = 0, StartY = 0, StartZ = 0;
  double EndX = 0, EndY = 0, EndZ = 0;
  double Length = 0;
  double DirectionX = 0, DirectionY = 0;
  int32_t StepCount = 0;
  double StationStep = 0;
  double LastDistance = 0;
  int32_t SweepCount = 0;
  std::array<int32_t, kMaxSweeps + 1> SweepReadings{};
  std::array<double, kMaxSweeps + 1> SweepSeparations{};

  // Empty, with room for the first rows, as a scan starts.
  void start();
};

// The flags the header scan of a column file sets; cleared at each run.
struct ColumnHeaderFlags {
  bool vulcan_file = false;          // the header names "VULCAN"
  bool units_header_found = false;   // a header line begins "UNITS"
  bool event_no_file = false;        // an "EVENT NO" comma-separated header
  bool smartem24_file = false;       // a SMARTem24 file
  bool gdd_file = false;             // a GDD file
  bool tdip_file = false;            // a TDIP file with "$" keyword lines
  bool dip3d_file = false;           // a "3DIP" line in a UNITS header
  bool keyword_header_file = false;  // a NUMTIMES or ESF keyword header
  // The column-name line holds no comma: its columns are apart at blanks.
  bool names_apart_at_blanks = false;
};

// The TEM high/low-gain merge window that the decay graph of TEM data marks: a line at
// the centre time and a band over the taper while the centre is above 0.
struct TemMergeMarker {
  double centre_time = -1;
  double taper_start = 0;
  double taper_end = 0;
};

struct ImportState {
  int32_t import_file_type = -1;   // -1 while no file has been classified
  int32_t import_survey_type = 0;  // SurveyType code of the reading being imported or edited
  ImportDipole import_tx_dipole;
  ImportDipole import_rx_dipole;
  // The window range the format fixes (the detection, the ELREC test).
  int32_t window_range_first = 0;
  int32_t window_range_last = 0;
  // The one window of a column file that gives it no times of its own, placed at the
  // import's Mx window (start and end, ms), for the file's summary; the driver clears it
  // with each file.
  std::optional<std::pair<float, float>> window_from_import_mx;
  // The dipole spacing of the survey in m, as the readers set it.
  float survey_a_spacing = 0;
  ObliqueLineScan oblique_scan;
  ColumnHeaderFlags column_header_flags;
  // The fields of the Geosoft database on display.
  util::ImportFieldList import_field_list;
  // The columns of the column file or database being imported and their fields, and the
  // user's own column definitions.
  ColumnMapping column_mapping;
  UserColumnDefinitions user_columns;
  // The listing of an export: one line per decoded reading (null: none open).
  std::ostream* export_listing = nullptr;
  // The DownholeDataType of the inversion datum being stored, as a matched location row
  // gave it.
  int32_t result_downhole_type = 0;
  // Listing lines of an inversion-result import not yet appended to the text pane.
  std::string import_pane_buffer;
  // Reading IDs the current line of a UBC result lists, entries 1 to the count.
  int32_t listed_reading_count = 0;
  std::vector<std::string> listed_reading_ids = std::vector<std::string>(257);
  // Set by the TEM reader; cleared when the TEM channel preferences change.
  TemMergeMarker tem_merge_marker;
  // Readings of the run whose chargeability could not be turned into mV/V (a zero
  // window width), and downhole positions left unset for want of a file value.
  int32_t unconverted_chargeability_readings = 0;
  int32_t unset_downhole_positions = 0;
  // While the import command scans a file: why the file could not be read, kept for the
  // command's one message about it (read_failure.h).
  bool keep_read_failure = false;
  std::string read_failure;
  // Readings of an import passed over because an electrode's map position lay too far
  // from every station of the survey.
  int32_t far_map_lookups = 0;
  // The values a column file's header scan sets beside the window set and the options.
  ColumnHeaderValues column_header_values;
  // The reasons (import_reasons.h) of the reading being imported, marked where the readers
  // and the completion decide them, counted by the store; reset with its measured values.
  ReadingReasons reasons;
  // While a column file's row is built: the file gives the electrodes' elevations, so
  // the geometric factor is formed from their positions in three dimensions.
  bool elevations_from_columns = false;
};

ImportState& import_state();
void reset_import_state();

// The electrode positions of both dipoles back to unset before a reader fills them.
void reset_import_electrodes();

// The four electrodes of the two import dipoles, by role.
struct ImportElectrodes {
  ImportElectrode& c1;
  ImportElectrode& c2;
  ImportElectrode& p1;
  ImportElectrode& p2;
};
ImportElectrodes import_electrodes();

// The line labels and numbers of both dipoles into the reading (Tx, Tx2, Rx, Rx2).
void copy_dipole_lines(db::ReadingWithTexts& r);

}  // namespace orvex::import
