// The record of one output format: what the output window lists, which of its options
// the format reads, and the writer it calls. Each writer defines its record in its own
// file, as `extern const OutputWriter res2dinv_writer{...};` beside its write function,
// and takes one line in the list of output_writer_table.cpp, the one place that lists
// them.
#pragma once

#include "export/inversion_mesh_boxes.h"
#include "export/output_format_code.h"
#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/output_writer_hooks.h"
#include "export/selection/select_output_dataset.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::output {

// The option groups of the output window that a format reads. The window shows the
// controls of the groups the chosen format reads (and those it lists as shown only),
// and the dispatch checks only the groups it reads.
enum class OutputOption : uint8_t {
  LineEntry,           // the line list's entry and a time-window set; with "All Lines",
                       // "Create in folder" and "Output each line separately"
  SpecificArrayType,   // an array type other than "All IP Data"
  InversionErrors,     // "Inversion Errors": the error definitions; for a format with
                       // "RES3DINV parameters" only while "Include Inversion Errors" is
                       // checked
  MeshDefinitions,     // "Mesh definitions" with the initial and reference models
  LateralWeighting,    // "Lateral Weighting"
  Rounding,            // the coordinate and elevation rounding of the mesh
  MoveElectrodes,      // "Move Electrodes"
  CellSplit,           // "Cell split"
  NullChi,             // "Use NULL chi factor"
  SwapElectrodes,      // "Swap Tx/Rx electrodes"
  CrossholeInversion,  // "Set up crosshole inversion", when the survey has drillhole
                       // collars
  OldRoutines,         // "Use old Brask/UBC 3D output routines"
  InversionResults,    // "Output Inversion results"
  FlagValues,          // "Output Flag Values"
  Res2dinvOptions,     // "Res2dinv options"
  Res3dinvParameters,  // "RES3DINV parameters"
  Ubc3dOptions,        // the "UBC DCIP3D Options" tab
  DownholeElectrodes,  // "Combine reciprocals" and "Use sub-surface electrode depths"
};

// The filter of the formats whose data files are ".dat" files.
inline constexpr std::string_view kDataFilesFilter = "Data Files (*.dat)|*.dat|All files (*.*)|*.*";

// A set of option groups, written in a record as a braced list.
class OutputOptionSet {
 public:
  constexpr OutputOptionSet() = default;
  constexpr OutputOptionSet(std::initializer_list<OutputOption> options) {
    for (const OutputOption o : options) bits_ |= bit(o);
  }
  constexpr bool contains(OutputOption option) const { return (bits_ & bit(option)) != 0; }

 private:
  static constexpr uint32_t bit(OutputOption o) { return 1u << static_cast<unsigned>(o); }
  uint32_t bits_ = 0;
};

struct ExchangeFormat;

// The line pair behind an entry of the line list, kept with the entry: the names may
// hold blanks or ":", so they are never read back from the entry's text.
struct OutputLinePair {
  std::string RxLine;
  double RxLineNumber = 0;
  std::string TxLine;
  double TxLineNumber = 0;
};

// The window's boxes and lists that writers read besides the options and the selection,
// taken once when the press starts: the controls may change while the run yields.
struct OutputWindowChoices {
  int16_t null_chi_factor = 0;   // "Use NULL chi factor": -1 ticked
  std::string cell_split = "1";  // "Cell split" as typed; the Res2dinv file reads its number
  std::string data_sense_text;   // the Data Sense list's text
  std::string array_type_text;   // the Array Type list's text
  std::string directory_name;    // the sub-folder typed for the output, as typed
  std::string initial_resistivity = "100";  // the R2 initial resistivity box, as typed
  bool use_existing_mesh_file = false;      // the UBC 3-D panel's "use the existing mesh file"
  InversionMeshBoxes mesh_boxes;            // as this press's checks left them
  // The UBC 2-D models' initial and reference resistivity (ohm-m) and chargeability, as
  // this press's checks read them from their boxes.
  float ubc2d_res_initial = 100, ubc2d_res_reference = 100;
  float ubc2d_chg_initial = 1, ubc2d_chg_reference = 1;
  // The UBC 3-D panel and the lines of the window's options that an inversion
  // definition file takes, for the writers that write one.
  DefinitionWindowValues definition_values;
};

// What one press of "Output Data" hands the writer: the one way every writer learns the
// folder and the options.
struct OutputRequest {
  std::filesystem::path output_folder;  // where the files go
  std::string line_entry;               // the line list's entry: "All Lines" or " Rx: ... Tx: ..."
  bool use_old_routines = false;        // "Use old Brask/UBC 3D output routines"
  std::optional<OutputLinePair> line_pair = std::nullopt;  // the pair behind a one-line entry
  // The helpers the writer calls; a test passes its doubles here.
  OutputHelpers helpers = {};
  // The press's options, copied from the window once its checks had filled them: the
  // window's handlers may change the window's own while the run yields to events.
  OutputOptions options = {};
  // The press's reading selection choices (selection_choices.h), taken with the options:
  // its condition holds the data and array types the press chose, and the clip limits.
  SelectionChoices selection = {};
  // The press's other choices of the window.
  OutputWindowChoices choices = {};
};

// How a writer's run ended.
enum class OutputStatus {
  Written,  // every file it set out to write is complete
  Stopped,  // nothing more written: the user cancelled or declined, or the writer
            // refused with its own message
  Failed,   // a failure, reported; the file being written was removed
};

struct OutputWriter;
// The writer's entry point. A failure it does not report itself leaves as an exception
// (OutputError for the files, output_file.h), which the dispatch reports.
using OutputWrite = OutputStatus (*)(const OutputWriter& writer, const OutputRequest& request);

struct OutputWriter {
  OutputFormatCode code;
  std::string_view name;       // the format list's item, exactly as shown
  std::string_view filter;     // its data files for the file dialogs: description and
                               // pattern pairs joined by "|"
  std::string_view extension;  // of its data files, without the point
  OutputOptionSet options;     // the option groups it reads
  OutputWrite write = nullptr;
  // The "Output Data" press's refusals that name the format in their own words; empty
  // where the format has none. The array types TEM, MMR and downhole are refused with
  // this name ("TEM data is not valid for <name> data export").
  std::string_view refused_arrays_name = {};
  std::string_view map_coordinates_refusal = {};  // when map coordinates are chosen
  std::string_view all_lines_refusal = {};        // "All Lines" without "Create in folder"
  // The format's refusal of the open survey itself, asked before the press makes a folder
  // or writes a file, so that a survey the format cannot write leaves nothing behind;
  // none, or an empty answer, where the format writes it.
  std::string_view (*survey_refusal)() = nullptr;
  // The groups the window shows for the format although its writer does not read them.
  OutputOptionSet shown_only = {};
  // The caption of the window's "Output Secondary Voltages" box for the format.
  std::string_view secondary_caption = "Output Secondary Voltages";
  // What the format's files hold of a datum, and so what its end message counts as left
  // out and as written as missing (output_left_out.h). An exchange format's files are
  // counted by the rule its exchange part names (ExchangeFormat::count_line).
  FileValues file_values = FileValues::ResistivityWithIp;
  // For a format of the exchange export (exchange_formats.h): what that export needs of
  // it besides this record; none for the other formats.
  const ExchangeFormat* exchange = nullptr;

  bool reads(OutputOption option) const { return options.contains(option); }
  // Whether the window shows the group's controls for the format.
  bool shows(OutputOption option) const { return reads(option) || shown_only.contains(option); }
};

}  // namespace orvex::output
