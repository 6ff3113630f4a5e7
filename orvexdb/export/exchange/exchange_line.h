// What the line writers of the exchange export work on: the values of the run, the
// files open for the line, and the line's own labels, names and first-reading values.
// The line's readings are the entries of the line data matrix (line_data_matrix.h).
#pragma once

#include "export/exchange/line_record_finishing.h"
#include "export/output_file.h"
#include "export/output_left_out.h"
#include "export/output_format_code.h"
#include "export/output_options.h"
#include "export/selection/output_selection_state.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

struct NLevelList;

// Characters a line label's text field holds at least (a blank before it).
inline constexpr int32_t kLineLabelWidth = 10;

// The missing-value texts of the column text files, 11 characters each.
inline constexpr const char* kStarNullText = "          *";
inline constexpr const char* kNumberNullText = "     -99999";

// The files a line is written to; a null pointer is a file that is not open.
struct ExchangeChannels {
  OutputFile* line = nullptr;       // the line's own file
  OutputFile* all_lines = nullptr;  // the one file of all lines
  OutputFile* xy = nullptr;         // RIP component lines, when every component is exported
  OutputFile* tot = nullptr;        // RIP station totals, likewise
};

// Writes the text as a line to each of the files that is open (not null).
inline void write_to(std::initializer_list<OutputFile*> files, std::string_view text) {
  for (OutputFile* f : files)
    if (f != nullptr) f->write_line(text);
}
// Writes the bytes as they stand to each open file.
inline void write_bytes_to(std::initializer_list<OutputFile*> files, std::string_view bytes) {
  for (OutputFile* f : files)
    if (f != nullptr) f->write_bytes(bytes);
}

// The values of one run, the same for all its lines.
struct ExchangeRunValues {
  OutputOptions options;  // the press's, from its request
  OutputFormatCode code = OutputFormatCode::GeosoftAmira;
  int32_t survey_type = 0;  // current_survey_type; 0 or less for all IP data
  int32_t data_type = 1;    // current_data_type
  std::string null_text = kStarNullText;
  // -1 when some reading of the database has a contact resistance.
  int16_t hasCRx = 0;
  // The CSEM components of the run (at most 16): every component of the database when
  // the Data Sense list shows "All", else the one it shows.
  std::vector<std::string> csem_components;
  // Lines that passed their finishing so far; the line for which it is 1 is the first.
  int32_t lines_written = 0;
  std::string database_path;
  double today = 0;  // the run's date, for the title lines
  // The title's note where the user chose the Mx interval or the window set (else empty).
  std::string chosen_windows;
  bool all_lines = false;
  bool data_sense_chosen = false;
  int32_t data_sense_data = -999;
  std::string data_sense_text;
  std::string array_type_text;
  bool resistivity_only = false;        // the Output Data list on "Resistivity Only"
  int16_t ignore_fixed_electrodes = 0;  // "Ignore Fixed Electrode coords": -1 ticked
  std::filesystem::path output_folder;
  std::filesystem::path all_lines_path;  // empty when the run has no all-lines file
  // Whether the lines' records hold elevations, when the run decides it once for all its
  // lines (one ASEG GDF definition describes the whole all-lines file); unset, each line
  // decides by its own elevation points.
  std::optional<bool> elevations;
  // Characters of the widest line label of the run's readings, for the formats whose
  // line fields have one width for every record.
  int32_t line_label_width = kLineLabelWidth;
};

// One line (one pass of the line loop).
struct ExchangeLine {
  const ExchangeRunValues* run = nullptr;
  ExchangeChannels channels;
  // The raw labels and the receiver line's number; Rxch and Txch their trimmed forms
  // (100.00N gives 100N), as the headers and captions show them.
  std::string RxLine, TxLine;
  double RxLineNumber = 0;
  std::string Rxch, Txch;
  std::string line_name;  // "Line_100N" or "Rx100N_Tx200N", made one file name
  double line_dipole = 0;
  // Of the line's first reading: the TEM settings and the samples.
  float ramp_width = 0, rx_area = 0;
  std::string units;
  int32_t num_samples = 0;
  float samples_per_second = 0;
  LineWindowSets window_sets;
  int32_t ndata = 0, nTxLoc = 1, indDataType = 1;
  // The line has files of its own: one line chosen, or every line separately.
  bool own_files = false;
  std::filesystem::path fpath;  // the folder of the line's files
  std::string fbasename;        // the base name of its files
  std::filesystem::path data_file, topography_file, station_file;
  // A format's own files of the line (opened by its open_line_files); dropped unfinished
  // when the line fails.
  std::vector<std::unique_ptr<OutputFile>> file_set;
  // The stage a failure reports; the writers move it from the header block (12) to
  // the data lines (13).
  int32_t* stage = nullptr;
  // The run's N-levels, which the E3D CSEM receivers are.
  NLevelList* n_levels = nullptr;
  // The run's tally of what its files leave out or write as missing, for the end
  // message: the line's writer and its format's counting rule add to it.
  LeftOutTally* left_out = nullptr;
  // The line's entries and its output elevation points, which the run keeps.
  const LineDataMatrix* matrix = nullptr;
  const OutputElevationList* elevations = nullptr;
  const LineDataMatrix& data() const {
    if (matrix == nullptr) throw std::logic_error("the line has no data matrix");
    return *matrix;
  }
  void at_stage(int32_t s) const {
    if (stage != nullptr) *stage = s;
  }
};

}  // namespace orvex::output
