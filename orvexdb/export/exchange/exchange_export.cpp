#include "export/exchange/exchange_export.h"
#include "export/output_run_stage.h"

#include "export/exchange/exchange_line_names.h"
#include "export/exchange/ip_batch_file.h"
#include "export/exchange/line_data_matrix.h"
#include "export/exchange/line_matrix_walk.h"
#include "export/exchange/line_query.h"
#include "export/exchange/line_record_finishing.h"
#include "export/exchange/line_side_files.h"
#include "export/exchange/tem_text_files.h"
#include "export/export_chargeability.h"
#include "export/output_file_names.h"
#include "export/selection/output_selection_state.h"
#include "export/selection/reading_fields.h"
#include "export/selection/selection_census.h"
#include "export/selection/selection_choices.h"
#include "export/twod/line_pair_names.h"

#include "base/scoped_flag.h"
#include "base/text.h"
#include "dao/layer_state.h"
#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "processing/decay/decay_outputs.h"
#include "processing/nodes/checked_nodes.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"
#include "prompt/prompt.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::output {

namespace {

namespace fs = std::filesystem;
using db::SurveyType;
using kestrine::dao::Recordset;

constexpr const char* kAllLines = "All Lines";
constexpr const char* kNoData = "There is no data to output";
constexpr const char* kComplete = "Data output complete";
constexpr std::size_t kMaxCsemComponents = 16;

// The press's choices the run reads, and the window's list texts.
struct ExchangeChoices {
  SelectionChoices selection;
  std::string data_sense_text;
  std::string array_type_text;
};

ExchangeChoices exchange_choices(const OutputRequest& request) {
  ExchangeChoices c;
  c.selection = choices_with_chosen_line(request);
  c.data_sense_text = request.choices.data_sense_text;
  c.array_type_text = request.choices.array_type_text;
  return c;
}

// The same windows, interval and stored row: a walk with the one is a walk with the other.
bool same_window_set(const processing::TimeWindowSet& a, const processing::TimeWindowSet& b) {
  return a.Name == b.Name && a.NumWindows == b.NumWindows && a.ID == b.ID &&
         a.Windows == b.Windows && a.Widths == b.Widths && a.FirstDelay == b.FirstDelay &&
         a.MxStart == b.MxStart && a.MxEnd == b.MxEnd;
}

// A file the run writes, created when first needed and put in place when closed.
using Channel = std::optional<OutputFile>;

class ExchangeRun {
 public:
  ExchangeRun(const OutputRequest& request, const ExchangeWriterTable& table,
              const ExchangeFormat& format, std::string* progress_log)
      : progress_log_(progress_log),
        request_(request),
        table_(table),
        format_(format),
        o_(request.options),
        choices_(exchange_choices(request)),
        db_(db::survey_database().database) {}

  OutputStatus run() {
    // Lines written with their readings' own window set change the current set: the
    // window's comes back for its next press.
    struct KeptWindowSet {
      processing::TimeWindowSet set = processing::current_window_set();
      ~KeptWindowSet() { processing::current_window_set() = set; }
    } const kept;
    window_set_ = kept.set;
    try {
      return run_stages();
    } catch (const std::exception& e) {
      drop_channels();
      kestrine::errors::show_error(
          "An error occurred while exporting the data at stage " + std::to_string(stage_) + ": ",
          e);
      return OutputStatus::Failed;
    }
  }

 private:
  int32_t survey_type() const { return run_.survey_type; }
  bool rip() const { return survey_type() == SurveyType::Rip; }
  bool tem() const { return survey_type() == SurveyType::Tem; }
  bool csem() const { return survey_type() == SurveyType::Csem; }

  // The progress log keeps the Geosoft/AMIRA runs only.
  void log(const std::string& entry) const {
    if (progress_log_ != nullptr && run_.code == OutputFormatCode::GeosoftAmira)
      *progress_log_ += "\r" + entry;
  }

  // The files not yet finished are dropped: what was written of them goes with them.
  void drop_channels() {
    line_channel_.reset();
    all_lines_.reset();
    xy_.reset();
    tot_.reset();
  }

  OutputStatus run_stages() {
    set_up();
    const std::optional<OutputStatus> early = open_line_source();
    if (early) return *early;

    stage_ = 3;
    for (;;) {
      const std::optional<OutputStatus> stop = write_pass();
      if (stop) return *stop;
      stage_ = 15;
      // One line chosen: its one pass (for RIP readings, the first Tx line only).
      if (!run_.all_lines) break;
      lines_.MoveNext();
      if (lines_.IsEOF()) {
        if (!batch_path_.empty() && !batch_.records.empty()) {
          write_ip_batch_file(batch_path_, batch_);
          batch_written_ = true;
        }
        break;
      }
    }

    stage_ = 16;
    const int32_t left_out = tem_readings_left_out_;
    if (run_.lines_written == 0) {
      // No line had a reading to write: no file, not even an empty or header-only one.
      drop_channels();
      if (left_out > 0) kestrine::prompt::message_box(tem_readings_left_out_message(left_out));
      kestrine::prompt::message_box(kNoData + left_out_.text(true));
      return OutputStatus::Stopped;
    }
    if (all_lines_) {
      all_lines_->finish();
      drop_stale_definition(all_lines_->path());
    }
    if (xy_) xy_->finish();
    if (tot_) tot_->finish();
    drop_channels();
    remove_stale_files();
    if (left_out > 0) kestrine::prompt::message_box(tem_readings_left_out_message(left_out));
    show_output_end_message(completion_message(kComplete, request_.output_folder, end_note()) +
                            left_out_.text(run_.lines_written > 1));
    if (!names_.renamed_note().empty()) log(names_.renamed_note());
    log(kComplete);
    return OutputStatus::Written;
  }

  // What the end message says beside the folder: the file that holds all lines, by its
  // name, and the lines written under names of their own.
  std::string end_note() const {
    std::string note;
    if (!run_.all_lines_path.empty())
      note = "All lines are in the file " + run_.all_lines_path.filename().string();
    const std::string renamed = names_.renamed_note();
    if (!renamed.empty()) note += (note.empty() ? "" : "\n\n") + renamed;
    return note;
  }

  // The older files of this run's names that the run did not write again go once it has
  // finished, so none passes for this run's output; until then, and after a failure,
  // they stay as they were.
  void remove_stale_files() {
    if (!batch_path_.empty() && !batch_written_) stale_files_.push_back(batch_path_);
    for (const fs::path& p : stale_files_)
      // A pair listed twice (under two line numbers): the file one pass wrote stays.
      if (std::find(written_files_.begin(), written_files_.end(), p) == written_files_.end())
        remove_output_file(p);
  }

  // A line's older data file that goes at the run's end (remove_stale_files), with the
  // definition an ASEG GDF run wrote of it: no definition stays without its data.
  void drop_at_end(const fs::path& data) {
    stale_files_.push_back(data);
    if (format_.definition_file && !tem()) {
      stale_files_.push_back(checked_sibling(definition_file_of(data)));
    } else if (const std::optional<fs::path> d = stale_definition_of(data)) {
      stale_files_.push_back(checked_sibling(*d));
    }
  }

  // A format without definitions that puts a ".dat" file in place where an ASEG GDF run
  // left its definition: that definition describes the older file, and goes.
  void drop_stale_definition(const fs::path& data) const {
    if (!format_.definition_file || tem()) remove_stale_definition(data);
  }

  // The stale definition of a data file the run may write, for the question.
  void note_stale_definition(const fs::path& data, std::vector<fs::path>& stale) const {
    if (format_.definition_file && !tem()) return;
    if (const std::optional<fs::path> d = stale_definition_of(data)) stale.push_back(*d);
  }

  // The window set most of the line's readings use, with the Mx interval most of them
  // were processed with: its windows are the line's decay times. A line whose readings
  // hold no stored set keeps the window's.
  processing::TimeWindowSet line_windows(const ReadingsWindowsTally& tally) {
    const int32_t id = tally.set_id();
    if (id < 0) return window_set_;
    Recordset sets = db::open_kept(db_, "SELECT * FROM [Output Time Windows]");
    sets.FindFirst("ID = ?", {kestrine::dao::Value(id)});
    if (sets.NoMatch()) return window_set_;
    std::optional<processing::TimeWindowSet> row = processing::read_window_row(sets, false);
    if (!row) return window_set_;
    if (const auto interval = tally.interval()) std::tie(row->MxStart, row->MxEnd) = *interval;
    return *row;
  }

  // Stage 1: the run's values.
  void set_up() {
    stage_ = 1;
    run_.code = format_.code;
    run_.survey_type = choices_.selection.condition.current_survey_type;
    run_.data_type = choices_.selection.condition.current_data_type;
    run_.resistivity_only = choices_.selection.resistivity_only;
    run_.null_text = std::string(format_.null_text);
    run_.database_path = db::survey_database().path;
    run_.today = request_.helpers.now();
    run_.chosen_windows = choices_.selection.chosen_windows;
    run_.all_lines = !request_.line_pair && request_.line_entry == kAllLines;
    run_.data_sense_chosen = choices_.selection.condition.data_sense_chosen;
    run_.data_sense_data = choices_.selection.condition.data_sense_data;
    run_.data_sense_text = choices_.data_sense_text;
    run_.array_type_text = choices_.array_type_text;
    run_.ignore_fixed_electrodes = choices_.selection.ignore_fixed_electrodes;
    run_.output_folder = request_.output_folder;
    run_.options = o_;
    if (tem()) {
      ensure_tem_line_index(db_);
    } else if (run_.all_lines && !rip() && !csem()) {
      // Found by both lines: a transmitter line alone would meet its rows by receiver line.
      ensure_line_index(db_);
    }

    const SelectionChoices& s = choices_.selection;
    ctx_.options = o_;
    ctx_.survey_type = run_.survey_type;
    ctx_.data_type = run_.data_type;
    ctx_.ignore_fixed_electrodes = s.ignore_fixed_electrodes;
    ctx_.tem_readings_left_out = &tem_readings_left_out_;
    ctx_.n_levels = &n_levels_;
    ctx_.matrix = &matrix_;
    ctx_.elevations = &elevations_;
    ctx_.use_output_transform = s.use_output_transform;
    ctx_.resistivity_only = s.resistivity_only;
    ctx_.readings_own_windows = s.readings_own_windows;
    ctx_.output_transform = s.output_transform;
    // TEM and RIP lines go to writers of their own, which take every field.
    ctx_.fields = tem() || rip() ? LineEntryFields{} : format_.entry_fields;
    if (o_.clip_to_limits != 0)
      set_clip_box(ctx_, s.clip_min_x, s.clip_max_x, s.clip_min_y, s.clip_max_y);

    query_.survey_type = run_.survey_type;
    query_.data_type = run_.data_type;
    query_.data_sense_chosen = s.condition.data_sense_chosen;
    query_.data_sense_data = s.condition.data_sense_data;
    query_.data_sense_text = choices_.data_sense_text;
    query_.dipole_values = s.condition.dipole_values;
    query_.dipole_selected = s.condition.dipole_selected;
    query_.selected_dipole_count = s.condition.selected_dipole_count;
    query_.use_output_transform = s.use_output_transform;
    query_.clip_centre_x = ctx_.clip_centre_x;
    query_.clip_half_width = ctx_.clip_half_width;
    query_.clip_centre_y = ctx_.clip_centre_y;
    query_.clip_half_height = ctx_.clip_half_height;

    if (s.tree != nullptr) {
      int32_t listed = 0, left_out = 0;
      processing::get_checked_node_list(*s.tree, listed, left_out, chnode_);
      log("setup_selected_nodes: " + chnode_);
      if (left_out == 0) chnode_.clear();
    } else {
      log("setup_selected_nodes: ");
    }

    if (csem()) {
      const std::string_view sense = kestrine::base::trim_blanks(choices_.data_sense_text);
      if (sense == "All") {
        Recordset rs = db::open_kept(
            db_, "Select DISTINCT Component FROM [Readings Data Table] ORDER BY Component;");
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const kestrine::dao::Value v = rs.Fields("Component").value();
          if (!v.is_null()) run_.csem_components.push_back(v.as_text());
        }
      } else {
        run_.csem_components.emplace_back(sense);
      }
      if (run_.csem_components.size() > kMaxCsemComponents)
        throw std::runtime_error("The readings hold " +
                                 std::to_string(run_.csem_components.size()) +
                                 " CSEM components; at most 16 can be exported");
    }

    // RIP lines list their columns whatever the format.
    if (format_.lists_columns || rip()) {
      Recordset crx = db::open_kept(db_,
                                    "SELECT COUNT([Readings Data Table].ContactResistance) as "
                                    "CRxValid From [Readings Data Table]  "
                                    "Where [Readings Data Table].ContactResistance Is Not Null");
      run_.hasCRx = !crx.IsEOF() && crx.Fields("CRxValid").value().as_double() > 0 ? -1 : 0;
    }
    run_.lines_written = 0;
  }

  std::string database_base_name() const {
    return kestrine::paths::file_base_name(run_.database_path);
  }

  // Stage 1 and 2: where the lines come from, and the files of all lines. A value ends
  // the run before any line: no line to write, or no file name given.
  std::optional<OutputStatus> open_line_source() {
    const fs::path folder = request_.output_folder;
    const std::string node_part = chnode_.empty() ? "" : " WHERE Owner IN(" + chnode_ + ")";
    if (format_.definition_file) run_.line_label_width = widest_line_label(node_part);
    if (rip()) {
      lines_ = db::open_kept(db_, "SELECT DISTINCT TxLine FROM [Readings Data Table]" + node_part +
                                      " ORDER BY TxLine");
      if (lines_.IsEOF()) return no_data();
      const fs::path all = folder / (database_base_name() + "_all.dat");
      refuse_survey_database_path(all);
      run_.all_lines_path = all;
      all_lines_.emplace(all);
      // Exactly "All": every component is exported, the components and totals apart too.
      if (choices_.data_sense_text == "All") {
        xy_.emplace(checked_sibling(folder / (database_base_name() + "_XY.dat")));
        tot_.emplace(checked_sibling(folder / (database_base_name() + "_Tot.dat")));
      }
      return std::nullopt;
    }
    if (!run_.all_lines) return std::nullopt;

    const std::string query =
        "SELECT DISTINCT RxLine,RxLineNumber,TxLine,TxLineNumber FROM [Readings Data Table]" +
        node_part + " ORDER BY RxLineNumber,TxLineNumber";
    lines_ = db::open_kept(db_, query);
    log("data selection: " + query);
    if (lines_.IsEOF()) return no_data();
    if (const std::string refusal = unlabelled_line_refusal(lines_); !refusal.empty()) {
      kestrine::prompt::message_box(refusal);
      return OutputStatus::Stopped;
    }
    const int32_t type = survey_type();
    expect_line_pairs(names_, lines_, [type](const std::string& rx, const std::string& tx) {
      return exchange_line_name(rx, tx, type);
    });
    fs::path all = folder / (database_base_name() + std::string(format_.all_lines_ending));
    if (format_.all_lines_ending == "_all.dat") log("output data file: " + all.string());
    stage_ = 2;
    if (format_.asks_all_lines_name) {
      // The typed name is a file of the output folder, where the end message says the
      // files are.
      const std::optional<fs::path> answer = ask_output_folder_file(folder, all.string());
      if (!answer) return OutputStatus::Stopped;
      all = *answer;
      log("user speciified output data file: " + answer->string());
    }
    refuse_survey_database_path(all);
    std::vector<fs::path> stale;
    const std::vector<fs::path> planned = planned_files(all, stale);
    if (!confirm_replacing_files(folder, planned, stale)) return OutputStatus::Stopped;
    run_.all_lines_path = all;
    all_lines_.emplace(all);
    if (format_.binary) format_.write_file_header(*all_lines_, run_);
    // One definition describes every line of the all-lines file: whether its records
    // hold elevations is decided once, for every line of the run.
    if (format_.definition_file) run_.elevations = o_.use_elevations == 1;
    log("output data file opened");

    if (o_.line_folders == 1 && o_.separate_lines == 1) {
      batch_path_ = batch_path_of(all);
      refuse_survey_database_path(batch_path_);
      batch_ = IPBatchList{};
      log("output batch file " + batch_path_.string());
    }
    return std::nullopt;
  }

  static fs::path batch_path_of(const fs::path& all) {
    const std::string all_text = all.string();
    return kestrine::paths::folder_of_path(all_text) + kestrine::paths::file_base_name(all_text) +
           ".ipb";
  }

  // The data file name of a line of the name; `tem` for TEM lines.
  std::string line_data_name(const std::string& line_name) const {
    return output_file_name(line_name, tem() ? std::string_view("tem") : format_.extension,
                            o_.output_emc == 1 && !tem());
  }

  // The files a run of all lines writes under names another export may have given its
  // own, for the question before any is replaced: the file of all lines with its
  // definition and batch files, and the line data files of the formats whose lines take
  // the 2-D writers' ".dat" (and their definitions). The lines' topography and station
  // files are the same in every format and are not asked about. `stale` receives the
  // definitions an ASEG GDF run left beside those data files, when this format writes none.
  std::vector<fs::path> planned_files(const fs::path& all, std::vector<fs::path>& stale) {
    std::vector<fs::path> files{all};
    note_stale_definition(all, stale);
    const bool definitions = format_.definition_file && !tem();
    if (definitions) files.push_back(definition_file_of(all));
    const bool folders = o_.line_folders == 1 && o_.separate_lines == 1;
    if (folders) files.push_back(batch_path_of(all));
    if (tem() || format_.extension != "dat") return files;
    if (o_.separate_lines != 1 && !format_.own_file_set) return files;
    const fs::path& out = request_.output_folder;
    const int32_t type = survey_type();
    const std::vector<std::string> names =
        planned_line_names(names_, lines_, [type](const std::string& rx, const std::string& tx) {
          return exchange_line_name(rx, tx, type);
        });
    for (const std::string& name : names) {
      const fs::path data = (folders ? out / name : out) / line_data_name(name);
      files.push_back(data);
      if (definitions && o_.separate_lines == 1) files.push_back(definition_file_of(data));
      note_stale_definition(data, stale);
    }
    return files;
  }

  // Characters of the widest line label of the readings the run draws on: every record
  // of a file with a definition holds its line fields in one width.
  int32_t widest_line_label(const std::string& node_part) {
    Recordset rs = db::open_kept(
        db_,
        "SELECT MAX(LEN(TxLine)) AS Tx, MAX(LEN(Tx2Line)) AS Tx2, MAX(LEN(RxLine)) AS Rx, "
        "MAX(LEN(Rx2Line)) AS Rx2 FROM [Readings Data Table]" +
            node_part);
    int32_t widest = kLineLabelWidth;
    if (rs.IsEOF()) return widest;
    for (const char* column : {"Tx", "Tx2", "Rx", "Rx2"}) {
      const kestrine::dao::Value v = rs.Fields(column).value();
      if (!v.is_null()) widest = std::max(widest, v.as_long());
    }
    return widest;
  }

  fs::path checked_sibling(const fs::path& p) const {
    refuse_survey_database_path(p);
    return p;
  }

  OutputStatus no_data() {
    drop_channels();
    kestrine::prompt::message_box(kNoData);
    return OutputStatus::Stopped;
  }

  // Stage 4: the labels of the pass.
  void take_labels(ExchangeLine& line) {
    stage_ = 4;
    if (rip()) {
      current_tx_line_ = required_field_text(lines_, "TxLine");
    } else if (run_.all_lines) {
      current_rx_line_ = required_field_text(lines_, "RxLine");
      current_tx_line_ = required_field_text(lines_, "TxLine");
      line.RxLineNumber = required_field_number(lines_, "RxLineNumber");
    } else if (request_.line_pair) {
      current_rx_line_ = request_.line_pair->RxLine;
      current_tx_line_ = request_.line_pair->TxLine;
      line.RxLineNumber = request_.line_pair->RxLineNumber;
    } else {
      parse_line_entry(request_.line_entry, current_rx_line_, current_tx_line_);
      line.RxLineNumber = leading_line_number(current_rx_line_);
    }
    line.RxLine = current_rx_line_;
    line.TxLine = current_tx_line_;
    line.Rxch = line_file_form(line.RxLine);
    line.Txch = line_file_form(line.TxLine);
    log("Tx/Rx " + line.Txch + " " + line.Rxch);
  }

  // One pass of the line loop; a value ends the run.
  std::optional<OutputStatus> write_pass() {
    ExchangeLine line;
    line.run = &run_;
    line.stage = &stage_;
    line.n_levels = &n_levels_;
    line.matrix = &matrix_;
    line.elevations = &elevations_;
    line.left_out = &left_out_;
    take_labels(line);

    stage_ = 5;
    query_.current_tx_line = current_tx_line_;
    query_.current_rx_line = current_rx_line_;
    const LineQuery query = build_SQL_string(query_, o_, chnode_);
    // How the line's readings fare under the conditions, for the end message: counted
    // aside while the line's query loads its keys.
    SelectionCensusAside census(query.chosen, query.steps);
    log("Selection string " + query.text);
    stage_ = 6;
    Recordset selection = open_line_query(db_, query);
    stage_ = 5;
    census.take(left_out_);
    stage_ = 6;
    if (selection.IsEOF()) {
      if (!run_.all_lines && !rip()) return no_data();
      return std::nullopt;
    }

    stage_ = 7;
    if (!rip()) line.line_dipole = line_dipole_length(selection, survey_type());
    if (tem()) {
      line.ramp_width = static_cast<float>(field_number(selection, "RampWidth", 0));
      line.rx_area = static_cast<float>(field_number(selection, "RxArea", 0));
      line.units = field_text(selection, "Units");
    }
    line.num_samples = static_cast<int32_t>(field_number(selection, "NumSamples", 0));
    line.samples_per_second = static_cast<float>(field_number(selection, "SamplesPerSecond", 0));
    if (!rip()) {
      const std::optional<OutputStatus> stop = name_line_files(line, selection);
      if (stop) return stop;
    }

    stage_ = 8;
    selection.MoveLast();
    const int32_t maxdata = static_cast<int32_t>(selection.RecordCount());
    selection.MoveFirst();
    yield_();
    stage_ = 83;
    OutputElevationList& elevations = elevations_;
    // Written with the readings' own windows, the line takes the set most of its readings
    // hold (line_windows), tallied as the walk meets them: the walk starts with the set the
    // line before took, the window's for the first, and walks again with the line's own
    // where that is another. (Lines mostly hold one set; a pass of its own to tally them
    // first read every reading twice.)
    const bool own_windows = choices_.selection.readings_own_windows && !tem() &&
                             run_.data_type != db::DataType::FrequencyDomain;
    if (own_windows) processing::current_window_set() = last_line_windows_.value_or(window_set_);
    if (run_.data_type == db::DataType::FrequencyDomain && !rip()) {
      Recordset window_sets = db::open_kept(db_, "SELECT * FROM [Output Time Windows]");
      line.window_sets =
          prepare_line_window_sets(selection, window_sets, run_.data_type, survey_type(), o_);
    }
    // What a walk adds to beyond the line, for a walk again.
    const NLevelList levels_before = own_windows ? n_levels_ : NLevelList{};
    const int32_t data_type_before = line.indDataType;
    LeftOutTally walk_left_out;
    for (bool walked_again = false;; walked_again = true) {
      stage_ = 81;
      elevations.clear();
      elevations.rows.reserve(static_cast<std::size_t>(maxdata));
      const int32_t n = processing::current_window_set().NumWindows;
      prepare_line_matrix(matrix_, maxdata, n);
      stage_ = 82;

      stage_ = 9;
      processing::DecayOutputs output_data = run_.data_type == db::DataType::FrequencyDomain
                                                 ? processing::DecayOutputs::frequency_rows(3, n)
                                                 : processing::DecayOutputs::windows(n);
      line.ndata = 0;
      line.nTxLoc = 1;
      ReadingsWindowsTally tally;
      ctx_.windows_tally = own_windows ? &tally : nullptr;
      // A walk again counts the rows it passes over anew.
      walk_left_out = LeftOutTally();
      ctx_.left_out = &walk_left_out;
      get_geosoft_output_data(selection, ctx_, line.Rxch, line.window_sets.numWin, line.indDataType,
                              output_data, line.ndata, line.nTxLoc);
      ctx_.windows_tally = nullptr;
      ctx_.left_out = nullptr;
      if (!own_windows) break;
      processing::TimeWindowSet held = line_windows(tally);
      last_line_windows_ = held;
      if (walked_again || same_window_set(held, processing::current_window_set())) break;
      processing::current_window_set() = std::move(held);
      n_levels_ = levels_before;
      line.indDataType = data_type_before;
    }

    walk_left_out.taken(line.ndata, matrix_.line_entry_count);
    left_out_.add(walk_left_out);
    stage_ = 10;
    log("Number of data selected " + std::to_string(line.ndata));
    if (line.ndata == 0 || matrix_.line_entry_count == 0) return std::nullopt;
    log("File name " + line.data_file.string());
    if (!tem()) {
      LineFinishInputs finish;
      finish.sets = line.window_sets;
      finish.data_type = run_.data_type;
      finish.indDataType = line.indDataType;
      finish.resistivity_only = choices_.selection.resistivity_only;
      const bool written = finish_line_records(matrix_, finish, o_);
      if (written) {
        // What the line's file leaves out or writes as missing is its format's to say.
        if (const ExchangeLineCount& count = line_count_for(table_, format_, survey_type()))
          count(line);
      } else {
        count_unwritten_line(left_out_, matrix_);
        // A line with data but nothing worth writing: its older file of its own is not
        // this run's output. (Into the all-lines file, no file of its name is written.)
        if (!rip() && line.own_files) drop_at_end(line.data_file);
        return std::nullopt;
      }
    }
    ++run_.lines_written;
    names_.wrote(line.line_name);

    stage_ = 11;
    log("Open the file " + line.data_file.string());
    open_line_files(line);

    stage_ = 12;
    if (format_.definition_file && line_channel_ && !tem() && !rip()) {
      format_.write_definition(*line_channel_, line);
      line_channel_->finish();
      written_files_.push_back(line_channel_->path());
      line_channel_.reset();
      if (line.own_files) line_channel_.emplace(line.data_file);
      // Lines written apart go to the all-lines file as well: it needs a definition too.
      if (line.own_files && all_lines_ && run_.lines_written == 1) {
        OutputFile all_definition(definition_file_of(run_.all_lines_path));
        format_.write_definition(all_definition, line);
        all_definition.finish();
      }
    }
    line.channels = {line_channel_ ? &*line_channel_ : nullptr, all_lines_ ? &*all_lines_ : nullptr,
                     xy_ ? &*xy_ : nullptr, tot_ ? &*tot_ : nullptr};
    line_writer_for(table_, format_, survey_type())(line);
    log("Close the data file");
    if (line_channel_) {
      line_channel_->finish();
      written_files_.push_back(line_channel_->path());
      drop_stale_definition(line_channel_->path());
    }
    line_channel_.reset();
    yield_();
    if (own_file_set()) format_.close_line_files(line);

    stage_ = 14;
    if (elevations.count > 1 && o_.use_elevations == 1 && !rip()) {
      log("Output the topo file " + line.topography_file.string());
      write_line_topography_file(line.topography_file, elevations);
      // A line whose stations have no positions gets no station file: an older one is
      // not this run's. A run of all lines reads the stations once for every line.
      if (run_.all_lines && !stations_) stations_ = LineStations::read();
      const bool written = stations_
                               ? write_line_station_file(line.station_file, *stations_, line.RxLine)
                               : write_line_station_file(line.station_file, line.RxLine);
      if (written) {
        written_files_.push_back(line.station_file);
      } else {
        stale_files_.push_back(line.station_file);
      }
    }
    return std::nullopt;
  }

  bool own_file_set() const { return format_.own_file_set && !tem() && !rip(); }

  // Stage 7: the line's name, files and folder, and its batch record.
  std::optional<OutputStatus> name_line_files(ExchangeLine& line, Recordset& first_row) {
    const fs::path folder = request_.output_folder;
    line.line_name = names_.name(line.RxLine, line.TxLine,
                                 exchange_line_name(line.RxLine, line.TxLine, survey_type()));
    const std::string data_name = line_data_name(line.line_name);
    const std::string topo_name = line.line_name + "_topo.xyz";
    const std::string station_name = line.line_name + ".stn";
    line.own_files = !run_.all_lines || o_.separate_lines == 1;
    if (!run_.all_lines) {
      const std::optional<fs::path> answer = ask_output_folder_file(folder, data_name);
      if (!answer) {
        drop_channels();
        return OutputStatus::Stopped;
      }
      line.data_file = *answer;
      std::vector<fs::path> replaced{line.data_file}, stale;
      if (format_.definition_file && !tem()) replaced.push_back(definition_file_of(line.data_file));
      if ((tem() || format_.extension != "dat") && !format_.definition_file) replaced.clear();
      if (!replaced.empty()) note_stale_definition(line.data_file, stale);
      if (!confirm_replacing_files(folder, replaced, stale)) {
        drop_channels();
        return OutputStatus::Stopped;
      }
      line.fbasename = kestrine::paths::file_base_name(answer->filename().string());
      line.fpath = folder;
    } else {
      line.fpath = line_folder(line);
      line.data_file = checked_label_path(folder, line.fpath / data_name);
      line.fbasename = kestrine::paths::file_base_name(data_name);
    }
    line.topography_file = checked_label_path(folder, line.fpath / topo_name);
    line.station_file = checked_label_path(folder, line.fpath / station_name);
    if (run_.all_lines && o_.line_folders == 1 && o_.separate_lines == 1 && !tem()) {
      IPBatchLine b;
      b.data_file = line.data_file.string();
      b.array_type_text = run_.array_type_text;
      b.Rxch = line.Rxch;
      b.Txch = line.Txch;
      b.TxLine = line.TxLine;
      b.survey_type = survey_type();
      b.sense_chosen = run_.data_sense_chosen;
      b.sense_data = run_.data_sense_data;
      b.line_dipole = line.line_dipole;
      if (survey_type() == SurveyType::PoleDipole)
        b.first_c2 = required_field_number(first_row, "C2");
      batch_.records.push_back(ip_batch_record(b));
    }
    return std::nullopt;
  }

  // Stage 7: where the line's files go. With line folders this is the one place the run
  // makes a line's folder (the output folder's subfolder of the line's name); a folder
  // the run made and left empty goes when the run ends, however it ends.
  fs::path line_folder(const ExchangeLine& line) {
    return folders_.line_folder(request_.output_folder, line.line_name,
                                o_.line_folders == 1 && o_.separate_lines == 1);
  }

  // Stage 11: the files that receive the line.
  void open_line_files(ExchangeLine& line) {
    line_channel_.reset();
    if (rip()) return;
    if (line.own_files) {
      if (format_.definition_file && !tem()) {
        line_channel_.emplace(definition_file_of(line.data_file));
      } else {
        line_channel_.emplace(line.data_file);
        if (format_.binary) format_.write_file_header(*line_channel_, run_);
      }
    } else if (!tem()) {
      if (format_.definition_file && run_.lines_written == 1)
        line_channel_.emplace(definition_file_of(run_.all_lines_path));
      // Every line has its own E3D data file, also when its lines go to one file.
      if (format_.own_file_set) line_channel_.emplace(line.data_file);
    }
    if (own_file_set()) format_.open_line_files(line);
  }

  // The progress log of a Geosoft/AMIRA run, each entry after a CR; none keeps no log.
  std::string* const progress_log_;
  const OutputRequest& request_;
  const ExchangeWriterTable& table_;
  const ExchangeFormat& format_;
  const OutputOptions& o_;
  const ExchangeChoices choices_;
  kestrine::dao::Database& db_;
  ExchangeRunValues run_;
  LineMatrixContext ctx_;
  processing::TimeWindowSet window_set_;  // the window's set, for lines of no stored set
  // The set the last line written with its readings' own windows took.
  std::optional<processing::TimeWindowSet> last_line_windows_;
  LineQueryInputs query_;
  int32_t stage_ = 1;
  // The lines of a run let window messages run on a clock, not for every line.
  util::PacedYield yield_;
  std::string chnode_;
  Recordset lines_;
  // Declared before the files so that it outlives them: its end removes the folders
  // the run made and left empty once every unfinished file is gone.
  RunFolders folders_;
  // Distinct names for the run's lines.
  LineFileNames names_;
  Channel all_lines_, xy_, tot_, line_channel_;
  fs::path batch_path_;
  IPBatchList batch_;
  bool batch_written_ = false;
  // Older files of the run's names that it did not write again (see remove_stale_files),
  // and the line files it wrote.
  std::vector<fs::path> stale_files_, written_files_;
  std::string current_rx_line_, current_tx_line_;
  // The run's TEM readings left out for having more samples than the output windows.
  int32_t tem_readings_left_out_ = 0;
  LeftOutTally left_out_;  // what the run's files leave out or write as missing
  // The N-levels of the run's accepted readings.
  NLevelList n_levels_;
  // The line in hand: its entries and its output elevation points.
  LineDataMatrix matrix_;
  OutputElevationList elevations_;
  // Every line's stations, read by the first line of a run of all lines that writes them.
  std::optional<LineStations> stations_;
};

}  // namespace

OutputStatus run_exchange_export(const OutputRequest& request, const ExchangeWriterTable& table,
                                 std::string* progress_log) {
  const auto code = static_cast<OutputFormatCode>(request.options.format_code);
  const ExchangeFormat* format = find_exchange_format(table, code);
  if (format == nullptr)
    throw OutputError("the exchange export has no format of code " +
                      std::to_string(code_number(code)));
  const std::string refused =
      exchange_format_refusal(*format, request.selection.condition.current_survey_type,
                              processing::current_window_set().NumWindows);
  if (!refused.empty()) throw OutputError(refused);
  // The run yields to window events: the windows' commands stay out until it ends.
  const kestrine::base::ScopedFlag busy(util::util_state().program_busy);
  return ExchangeRun(request, table, *format, progress_log).run();
}

OutputStatus output_geosoft(const OutputRequest& request) {
  return run_exchange_export(request, exchange_writer_table());
}

}  // namespace orvex::output
