#include "export/twod/twod_export_frame.h"
#include "export/output_run_stage.h"

#include "export/selection/reading_fields.h"
#include "export/twod/ubc2d/davo2z_export.h"
#include "export/twod/line_collection.h"
#include "export/twod/r2/r2_export.h"
#include "export/twod/res2d/res2d_export.h"
#include "export/twod/twod_selection.h"

#include "base/scoped_flag.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/locations/location_state.h"
#include "errors/error_report.h"
#include "processing/nodes/checked_nodes.h"
#include "prompt/prompt.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace orvex::output {

namespace {

using kestrine::dao::Recordset;

constexpr const char* kAllLines = "All Lines";
constexpr const char* kNoData = "There is no data to output";
constexpr const char* kNoDrillholes =
    "There are not enough drillholes defines to generate the required output";
constexpr const char* kComplete = "Data output complete";

// A pair's file name from its labels, as the run's query gives them.
std::string pair_file_name(const std::string& rx, const std::string& tx) {
  return setup_line_file_name(tx, rx, line_name_file_form(tx), line_name_file_form(rx));
}

class TwoDRun {
 public:
  TwoDRun(TwoDWriterKind writer, const TwoDWriterBody& body, const OutputRequest& request)
      : writer_(writer),
        request_(request),
        body_(body),
        o_(request.options),
        choices_(request.selection) {}

  OutputStatus run() {
    const OutputStatus status = run_pairs();
    // A run that stops with a refusal keeps the pairs it wrote whole.
    if (status == OutputStatus::Stopped && !placed_) put_files_in_place();
    return status;
  }

 private:
  OutputStatus run_pairs() {
    if (writer_ == TwoDWriterKind::Ondrel) {
      o_.crosshole_inversion = 1;
      dbmaint::location_state().crosshole_inversion_option = 1;
    }
    clause_.writer = writer_;
    clause_.options = o_;
    clause_.choices = &choices_;
    if (writer_ != TwoDWriterKind::Ondrel) clause_.node_list = checked_nodes();
    if (o_.clip_to_limits != 0) {
      const SelectionChoices& s = request_.selection;
      clause_.clip = clip_window(s.clip_min_x, s.clip_max_x, s.clip_min_y, s.clip_max_y);
    }
    // The R2 writer's crosshole sections take every line's readings in one pass.
    const bool one_pass = writer_ == TwoDWriterKind::Ondrel && collars_open();
    clause_.pair_fragment = !one_pass;
    all_lines_ = !request_.line_pair && request_.line_entry == kAllLines;

    kestrine::dao::Database& db = db::survey_database().database;
    Recordset lines;
    if (all_lines_) {
      lines = db::open_kept(db, twod_line_pair_query(writer_, clause_.node_list));
      if (lines.IsEOF()) throw std::runtime_error("There are no line pairs to output");
      // Refused before any file is written, not part-way through the lines.
      if (const std::string refusal = unlabelled_line_refusal(lines); !refusal.empty()) {
        kestrine::prompt::message_box(refusal);
        return OutputStatus::Stopped;
      }
      if (writer_ != TwoDWriterKind::Ondrel) expect_line_pairs(names_, lines, pair_file_name);
      if (body_.shared_data_file_name) {
        const std::vector<std::filesystem::path> planned = planned_data_files(lines);
        std::vector<std::filesystem::path> stale;
        for (const std::filesystem::path& data : planned)
          if (const auto definition = stale_definition_of(data)) stale.push_back(*definition);
        if (!confirm_replacing_files(request_.output_folder, planned, stale))
          return OutputStatus::Stopped;
      }
    }
    std::optional<OutputFile> run_all;
    if (writer_ == TwoDWriterKind::Davo2z && all_lines_)
      run_all.emplace(request_.output_folder / "run_all.bat");
    TwoDRunContext run;
    run.output_folder = request_.output_folder;
    run.options = o_;
    run.choices = choices_;
    run.window_choices = request_.choices;
    run.all_lines = all_lines_;
    run.run_all_batch = run_all ? &*run_all : nullptr;
    run.helpers = request_.helpers;

    // How the readings of the lines and nodes chosen fare: the end message counts them.
    if (all_lines_ && !one_pass) {
      TwoDClauseInputs every_line = clause_;
      every_line.pair_fragment = false;
      count_twod_selection(run.left_out, every_line, {}, {});
    }
    util::PacedYield yield;
    for (;;) {
      TwoDPairContext pair;
      pair.all_lines = all_lines_;
      pair.line_entry = request_.line_entry;
      pair.run_all_batch = run_all ? &*run_all : nullptr;
      pair.folders = &folders_;
      pair.run = &run;
      pair.pair = all_lines_ ? pair_from_row(lines) : pair_from_request();
      pair.pair.clause = twod_selection_clause(clause_, pair.pair.tx_line, pair.pair.rx_line);
      if (!all_lines_ || one_pass)
        count_twod_selection(run.left_out, clause_, pair.pair.tx_line, pair.pair.rx_line);
      if (writer_ == TwoDWriterKind::Res2d && !crosshole_check(run.line))
        return OutputStatus::Stopped;
      const BoundCondition query = twod_reading_query(
          writer_, pair.pair.clause, pair.pair.tx_line, pair.pair.rx_line,
          choices_.condition.current_survey_type, o_.errors.ubc_swap_electrodes != 0);
      // The collection only reads, a few dozen of the row's fields.
      Recordset readings =
          db.OpenRecordset(query.text, kestrine::dao::RecordsetType::ReadOnlyDynaset, query.values);
      if (readings.IsEOF()) {
        if (!all_lines_) {
          kestrine::prompt::message_box(kNoData + run.left_out.text(true));
          return OutputStatus::Stopped;
        }
      } else {
        run.line.min_dipole = starting_min_dipole(readings, choices_.condition.current_survey_type);
        if (writer_ != TwoDWriterKind::Res2d && !crosshole_check(run.line))
          return OutputStatus::Stopped;
        if (writer_ != TwoDWriterKind::Ondrel) {
          pair.base_file_name =
              names_.name(pair.pair.rx_line, pair.pair.tx_line,
                          setup_line_file_name(pair.pair.tx_line, pair.pair.rx_line,
                                               pair.pair.tx_file_form, pair.pair.rx_file_form));
          pair.folder = folders_.line_folder(request_.output_folder, pair.base_file_name,
                                             o_.line_folders == 1);
        } else {
          pair.folder = request_.output_folder;
        }
        pair.readings = &readings;
        body_.write_pair(pair);
        if (pair.stop_run) return OutputStatus::Stopped;
        if (pair.wrote) names_.wrote(pair.base_file_name);
        // Written again, or its older file dropped at the finish.
        if (all_lines_ && body_.shared_data_file_name)
          run.replaced_data_files.push_back(pair.folder /
                                            body_.shared_data_file_name(pair.base_file_name, o_));
        wrote_ = wrote_ || pair.wrote;
      }
      if (!all_lines_ || one_pass) break;
      if (writer_ == TwoDWriterKind::Res2d) yield();
      lines.MoveNext();
      if (lines.IsEOF()) break;
    }

    if (!wrote_) {
      // Nothing usable on any pair: no batch, no "run_all.bat"; older files of the pairs
      // go as every finished run's do.
      if (run_all) folders_.drop_at_finish(run_all->path());
      put_files_in_place();
      folders_.finish();
      remove_stale_definitions(run);
      kestrine::prompt::message_box(std::string(kNoData) + run.left_out.text(true));
      return OutputStatus::Stopped;
    }
    if (body_.end_run) body_.end_run(run);
    if (run_all) run_all->finish();
    // The older files of the pairs go only once the new ones are in place.
    put_files_in_place();
    folders_.finish();
    remove_stale_definitions(run);
    show_output_end_message(names_.closing_message(kComplete, request_.output_folder) +
                            run.left_out.text(true));
    return OutputStatus::Written;
  }

  // The pairs' data files as the run will name them (on a copy of its names), before the
  // question that asks about those already there.
  std::vector<std::filesystem::path> planned_data_files(Recordset& lines) const {
    std::vector<std::filesystem::path> files;
    for (const std::string& name : planned_line_names(names_, lines, pair_file_name)) {
      const std::filesystem::path folder =
          o_.line_folders == 1 ? request_.output_folder / name : request_.output_folder;
      files.push_back(folder / body_.shared_data_file_name(name, o_));
    }
    return files;
  }

  // The data files of the pairs with readings are written again or removed by a finished
  // run: the definitions an ASEG GDF run left beside the older files of those names go too.
  static void remove_stale_definitions(const TwoDRunContext& run) {
    for (const std::filesystem::path& data : run.replaced_data_files) remove_stale_definition(data);
  }

  void put_files_in_place() {
    placed_ = true;
    put_output_files_in_place(files_);
  }

  static bool collars_open() { return db::survey_database().drillhole_collars.open; }

  std::string checked_nodes() const {
    if (choices_.tree == nullptr) return {};
    int32_t listed = 0, left_out = 0;
    std::string nodes;
    processing::get_checked_node_list(*choices_.tree, listed, left_out, nodes);
    return nodes;
  }

  // False when the crosshole set-up has no drillhole (the message was shown).
  bool crosshole_check(TwoDLineState& line) {
    line.downhole_electrodes_in_use = false;
    if (o_.crosshole_inversion != 1 || !collars_open()) return true;
    dbmaint::load_drillhole_list(0);
    if (dbmaint::location_state().drillholes.Count < 1) {
      kestrine::prompt::message_box(kNoDrillholes);
      return false;
    }
    line.downhole_electrodes_in_use = true;
    return true;
  }

  LinePair named_pair(std::string rx, double rx_number, std::string tx, double tx_number) const {
    LinePair p;
    p.rx_line = std::move(rx);
    p.rx_line_number = rx_number;
    p.tx_line = std::move(tx);
    // The R2 writer takes the receiver line's number only.
    p.tx_line_number = writer_ == TwoDWriterKind::Ondrel ? 0 : tx_number;
    p.rx_file_form = line_name_file_form(p.rx_line);
    p.tx_file_form = line_name_file_form(p.tx_line);
    return p;
  }

  LinePair pair_from_row(Recordset& lines) const {
    return named_pair(
        required_field_text(lines, "RxLine"), required_field_number(lines, "RxLineNumber"),
        required_field_text(lines, "TxLine"), required_field_number(lines, "TxLineNumber"));
  }

  LinePair pair_from_request() const {
    if (request_.line_pair)
      return named_pair(request_.line_pair->RxLine, request_.line_pair->RxLineNumber,
                        request_.line_pair->TxLine, request_.line_pair->TxLineNumber);
    std::string rx, tx;
    parse_line_entry(request_.line_entry, rx, tx);
    const double rx_number = leading_line_number(rx), tx_number = leading_line_number(tx);
    return named_pair(std::move(rx), rx_number, std::move(tx), tx_number);
  }

  const TwoDWriterKind writer_;
  const OutputRequest& request_;
  const TwoDWriterBody& body_;
  // The request's options, which the R2 writer changes for its run.
  OutputOptions o_;
  const SelectionChoices& choices_;
  TwoDClauseInputs clause_;
  bool all_lines_ = false;
  bool wrote_ = false;
  // Distinct base file names for the run's pairs.
  LineFileNames names_;
  RunFolders folders_;
  // Every file of the run is put in place together once all are written whole: a run
  // that fails leaves none of them, and every older file as it was. Ended before the
  // folders, so that a folder the run made is left empty and removed.
  kestrine::base::ReplacingFileSet files_;
  bool placed_ = false;
};

}  // namespace

OutputStatus run_twod_export(TwoDWriterKind writer, const TwoDWriterBody& body,
                             const OutputRequest& request) {
  // Put back on every way out, so the windows take commands again after a failure.
  const kestrine::base::ScopedFlag busy(util::util_state().program_busy);
  try {
    return TwoDRun(writer, body, request).run();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while exporting the data: ", e);
    return OutputStatus::Failed;
  }
}

OutputStatus output_davo2z(const OutputRequest& request) {
  return run_twod_export(TwoDWriterKind::Davo2z, davo2z_writer_body(), request);
}
OutputStatus output_res2d(const OutputRequest& request) {
  return run_twod_export(TwoDWriterKind::Res2d, res2d_writer_body(), request);
}
OutputStatus output_ondrel(const OutputRequest& request) {
  return run_twod_export(TwoDWriterKind::Ondrel, r2_writer_body(), request);
}

}  // namespace orvex::output
