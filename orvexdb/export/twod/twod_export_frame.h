// The line loop that the three 2-D writers share: the line pairs of the run, each pair's
// reading query, its starting dipole, the crosshole check, its base file name and folder,
// and the run's one closing message. What a writer does with a pair's readings is its
// body, handed to the loop with the run; the collection (line_collection.h) is there
// for the bodies to call.
#pragma once

#include "export/output_file.h"
#include "export/output_file_names.h"
#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/output_writer.h"
#include "export/twod/line_pair_names.h"
#include "export/twod/res2d/res2d_batch_files.h"
#include "export/twod/twod_export_state.h"

#include "dao/dao.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex::output {

// The run as its bodies see it: what it was asked for, and what a writer carries from
// pair to pair. A run starts with it empty, so nothing of an earlier run reaches it.
struct TwoDRunContext {
  std::filesystem::path output_folder;
  // The request's options, as the run takes them (the R2 writer always sets up crosshole
  // output).
  OutputOptions options;
  // The press's selection choices and its other choices of the window, from its request.
  SelectionChoices choices;
  OutputWindowChoices window_choices;
  bool all_lines = false;
  OutputFile* run_all_batch = nullptr;
  // What the collection leaves for the pair in hand, and its electrodes and mesh.
  TwoDLineState line;
  TwoDLineGeometry geometry;
  // The pair's records, their elevation points and sorted electrodes, refilled for
  // every pair.
  OutputSelectionState selection;
  // Res2dinv: the data files for the batch, and the electrodes of a datum as the last
  // array lines set them.
  std::vector<Res2dBatchEntry> res2d_batch;
  int32_t res2d_electrodes_per_datum = 0;
  // The helpers the request brought.
  OutputHelpers helpers;
  // What the run's files left out or wrote as missing, for its closing message.
  LeftOutTally left_out;
  // The ".dat" files the run writes again or drops under names an ASEG GDF export also
  // gives its data files: the definitions such a run left beside them go once the run's
  // files are in place (remove_stale_definition).
  std::vector<std::filesystem::path> replaced_data_files;
};

// One line pair as the frame hands it to a writer's body.
struct TwoDPairContext {
  // The names, numbers, file forms and condition of the pair; the collection may set
  // the names to the hole names of a crosshole pair.
  LinePair pair;
  // The pair's readings, on the first row.
  kestrine::dao::Recordset* readings = nullptr;
  // The pair's base file name (not for the R2 writer, which names its own files) and
  // the folder its files go to.
  std::string base_file_name;
  std::filesystem::path folder;
  bool all_lines = false;
  // The line list's entry the run was asked for: "All Lines" or the pair's entry.
  std::string line_entry;
  // "run_all.bat" of a UBC export of all lines, open for the run.
  OutputFile* run_all_batch = nullptr;
  // The run's folders: the sub-folders a body makes go through it, and an older file a
  // pair writes nothing in place of is noted there, to go when the run has finished.
  RunFolders* folders = nullptr;
  // Set by a body that ends the run at once, without the closing message (the user
  // cancelled).
  bool stop_run = false;
  // Set by a body that wrote the pair's files; a run in which no pair did ends with
  // "There is no data to output".
  bool wrote = false;
  // The run the pair belongs to.
  TwoDRunContext* run = nullptr;
};

// What a writer does in the line loop.
struct TwoDWriterBody {
  // Collects and writes one pair; a pair without data writes nothing and returns.
  std::function<void(TwoDPairContext& pair)> write_pair;
  // The end-of-run work before "Data output complete", after a run that wrote a pair;
  // may be empty.
  std::function<void(TwoDRunContext& run)> end_run;
  // The name of a pair's data file from its base file name, where another format's
  // export gives its files the same names: a run of all lines then asks before it
  // replaces any that is there. May be empty.
  std::function<std::string(const std::string& base_file_name, const OutputOptions& o)>
      shared_data_file_name;
};

// The run of one 2-D writer, with its body, for the request's line entry ("All Lines"
// or one pair). It ends with one message; the program is busy for its whole length, so
// the windows' commands stay out while it yields to window events. The run's files are
// put in place together at its end: a run that fails (a full disk) leaves none of them,
// and every older file as it was.
OutputStatus run_twod_export(TwoDWriterKind writer, const TwoDWriterBody& body,
                             const OutputRequest& request);

OutputStatus output_davo2z(const OutputRequest& request);
OutputStatus output_res2d(const OutputRequest& request);
OutputStatus output_ondrel(const OutputRequest& request);

}  // namespace orvex::output
