#include "eminv/run_folder/run_stations.h"

#include "eminv/run_folder/run_line_label.h"

#include "db/db_helpers.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/structure/structure_node_row.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "db/survey_recordsets.h"
#include "display/display_refresh.h"
#include "display/node/node_display_state.h"
#include "eminv/em_inversion_state.h"
#include "eminv/run_folder/receiver_window_set.h"
#include "eminv/run_folder/station_folder.h"
#include "eminv/run_folder/station_inversion_row.h"
#include "eminv/run_folder/station_output.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/store/reading_store.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/runtime/event_pump.h"

#include "base/paths.h"
#include "dao/bulk_write.h"
#include "dao/layer_state.h"
#include "progress/progress.h"
#include "text/text_basics.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace orvex::eminv {

namespace fs = std::filesystem;
using kestrine::dao::Value;

namespace {

constexpr const char* kRootNodeName = "EMLayer Inversions";
// The run's rows are the first of the new database.
constexpr int32_t kRunControlId = 1;
constexpr int32_t kRunModelId = 1;
// Values 6 to 8 of a channel until the station's output file gives them.
constexpr float kNoModelledValue = -1.0E32f;

bool is_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// A node of [Survey Structure] by its name and owner; -1 when there is none. Names
// compare without regard to case, as the reading store finds its line node.
int32_t find_node(kestrine::dao::Recordset& rs, const std::string& name, int32_t owner) {
  kestrine::dao::layer_state().current_sql =
      "Name = " + db::quoted_criteria_text(name) +
      " AND Owner = " + util::format_pattern(owner, "0", '.');
  rs.FindFirst("Name = ? AND Owner = ?", {Value(name), Value(owner)});
  return rs.NoMatch() ? -1 : rs.Fields("ID").value().as_long();
}

struct RunNodes {
  int32_t root = 0;
  bool added = false;
};

RunNodes find_or_add_run_nodes(const RunTreeLine& line) {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.structure.open)
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  kestrine::dao::Recordset& rs = survey.structure.rs;
  RunNodes nodes;
  nodes.root = find_node(rs, kRootNodeName, 1);
  if (nodes.root < 0) {
    nodes.root = db::add_structure_node_row(rs, {kRootNodeName, kRootNodeName, 1, 0.0});
    nodes.added = true;
  }
  const std::string name = "LINE " + line.label;
  if (find_node(rs, name, nodes.root) < 0) {
    db::add_structure_node_row(rs, {name, "EMLayer Inversion", nodes.root, line.number});
    nodes.added = true;
  }
  return nodes;
}

// The fields every reading of the run shares.
void set_run_reading_fields(db::ReadingWithTexts& r) {
  r = db::ReadingWithTexts{};
  r.ArrayTypeName = "TEM";
  r.SurveyType = db::code(db::SurveyType::Tem);
  r.DataTypeName = "Time Domain";
  r.DataType = db::code(db::DataType::TimeDomain);
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.RepeatCount = 1;
  r.TransmitterCurrent = 1.0f;
  r.Gain = 1.0f;
  r.SelfPotential = r.SD = r.PrimaryVoltage = r.ApparentResistivity = r.ApparentResistivityError =
      r.TotalChargeability = r.Mx = r.MxError = -9999;
  r.DetrendMethod = r.TelluricMethod = -1;
  r.Tau = 0;
  r.TauMultiplier = 1.0f;
  r.TauOffset = 0;
  r.TelluricAmplitude = r.RateOfDecay = r.AreaOfDecay = 0;
  r.ReadingDateTime = kestrine::dao::now_serial();
  r.ReadingChannel = 0;
  r.NumSamples = 0;
  r.SamplesPerSecond = 0;
  r.EMC_apply = r.EMC_nwind = 0;
  r.EMC_dt = r.EMC_ha = r.EMC_hb = r.EMC_hc = 0;
  r.Comments.clear();
}

void set_station_fields(db::ReadingWithTexts& r, const RunTreeLine& line,
                        const StationListEntry& station) {
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = line.label;
  r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = line.number;
  r.PlotPoint = r.C1 = r.C2 = r.P1 = r.P2 = station.station;
  import::ImportState& s = import::import_state();
  for (import::ImportDipole* d : {&s.import_tx_dipole, &s.import_rx_dipole}) {
    d->Line = d->Line2 = line.label;
    d->LineNumber = d->Line2Number = line.number;
    for (import::ImportElectrode* e : {&d->ElectrodeA, &d->ElectrodeB}) {
      e->Line = line.label;
      e->LineNumber = line.number;
      e->Station = station.station;
      // The line runs north-south: local X is the line, local Y the station.
      e->X = line.number;
      e->Y = station.station;
      e->Z = station.dtm;
      e->MapX = station.east;
      e->MapY = station.north;
    }
  }
}

void set_pair_fields(db::ReadingWithTexts& r, int32_t t, int32_t rx_number, const RunSetup& setup,
                     const StationPlacement& placement, const StationListEntry& station) {
  const RunTransmitter& tx = setup.transmitters[static_cast<std::size_t>(t - 1)];
  const RunReceiver& rx = setup.receivers[static_cast<std::size_t>(rx_number - 1)];
  const TransmitterPlacement& tp = placement.transmitters[static_cast<std::size_t>(t - 1)];
  const std::array<float, 3>& rp = placement.receivers[static_cast<std::size_t>(rx_number - 1)];
  r.Component = std::string(1, component_letter(rx.RxOrientation));
  r.TxXSide = tx.TxLoopSizeX;
  r.TxYSide = tx.TxLoopSizeY;
  r.TxXCentre = r.TxYCentre = 0;
  r.TxTurns = tx.TxTurns;
  r.TxFreq = tx.TxFrequency;
  r.TxDelay = 0;
  r.Units = rx.RxType == 1 ? "pT" : "nV/Am^2";
  r.NumSamples = rx.NumChannels;
  r.TxStationOffsetX = tp.offset[0];
  r.TxStationOffsetY = tp.offset[1];
  r.TxStationOffsetZ = tp.offset[2];
  r.TxLoopPitch = tp.pitch;
  r.TxLoopRoll = tp.roll;
  r.TxLoopElevation = station.heli_z;
  r.RxOffsetX = rp[0];
  r.RxOffsetY = rp[1];
  r.RxOffsetZ = rp[2];
  r.TxID = t;
  r.RxID = rx_number;
}

void report_station(RunImportLog& log, const std::string& text) {
  log.log_line(text);
  log.progress_line(text);
}

// The readings counted so far as a whole percentage of the total, at most 100.
int32_t percentage(int32_t readings, int32_t total) {
  if (total <= 0) return 0;
  const double value = std::nearbyint(100.0 * readings / total);
  return static_cast<int32_t>(std::min(value, 100.0));
}

class StationWalk {
 public:
  StationWalk(const fs::path& folder, const RunSetup& setup, const RunTreeLine& line, int32_t root,
              std::vector<int32_t> pair_channels, int32_t max_channels, RunImportLog& log,
              RunStationsOutcome& outcome)
      : folder_(folder),
        setup_(setup),
        line_(line),
        root_(root),
        pair_channels_(std::move(pair_channels)),
        max_channels_(max_channels),
        log_(log),
        outcome_(outcome),
        state_(em_inversion_state()) {}

  void station(const RunFileLines& list, const std::string& text) {
    const StationListEntry station = read_station_list_entry(list, text);
    log_.progress_line("Importing station " + station.label);
    // The label names the station's folder, which must lie inside the run folder.
    if (!kestrine::base::file_name_component(station.label)) {
      report_station(log_, "The station label is not valid as a folder name: " + station.label);
      return;
    }
    set_station_fields(db::current_reading(), line_, station);
    const fs::path station_folder = folder_ / ("Station_" + station.label);
    StationPlacement placement = run_placement(setup_);
    read_station_placement(station_folder, station.label, setup_, placement, log_);
    for (int32_t p = 0; p < setup_.control.NumberTxRxPairs; ++p)
      if (!pair(station_folder, station, placement, p)) return;
    read_result(station_folder, station.label);
    add_row(station, placement);
  }

 private:
  // The reading of pair p (from 0); false when the station goes no further.
  bool pair(const fs::path& station_folder, const StationListEntry& station,
            const StationPlacement& placement, int32_t p) {
    const auto [t, r] = setup_.control.TxRxPairs[static_cast<std::size_t>(p)];
    const std::string name = "emlayer_" + std::to_string(r) + ".obs";
    const std::string pair_number = std::to_string(p + 1);
    if (!is_file(station_folder / name)) {
      report_station(log_, "The obs file does not exist for Tx/Rx pair " + pair_number +
                               "for station " + station.label);
      return false;
    }
    const int32_t channels = pair_channels_[static_cast<std::size_t>(p)];
    std::ifstream in = open_run_file(station_folder / name);
    RunFileLines file(in, name);
    const std::optional<ChannelObservations> observed = read_observation_file(file, channels);
    if (!observed) {
      report_station(log_, "The obs file is incomplete for Tx/Rx pair " + pair_number +
                               " for station " + station.label);
      return false;
    }
    db::ReadingWithTexts& reading = db::current_reading();
    set_pair_fields(reading, t, r, setup_, placement, station);
    reading.ReadingData.resize(channels);
    for (int32_t c = 0; c < channels; ++c) {
      const auto ch = static_cast<std::size_t>(c);
      const auto pp = static_cast<std::size_t>(p);
      for (std::size_t v = 0; v < 3; ++v)
        state_.station_data.at(pp, ch, v + 2) = (*observed)[ch][v];
      for (std::size_t v = 5; v < station_data_values; ++v)
        state_.station_data.at(pp, ch, v) = kNoModelledValue;
      reading.ReadingData.at(1, c + 1) = state_.station_data.at(pp, ch, 0);
      reading.ReadingData.at(2, c + 1) = state_.station_data.at(pp, ch, 1);
      for (int v = 3; v <= 6; ++v)
        reading.ReadingData.at(v, c + 1) = state_.station_data.at(pp, ch, 4);
    }
    // The reading store takes the receiver's window set as the reading's.
    const auto rx_index = static_cast<std::size_t>(r - 1);
    processing::TimeWindowSet set =
        receiver_window_set(setup_.line_label, setup_.receivers[rx_index]);
    set.ID = setup_.window_set_ids[rx_index];
    processing::current_window_set() = set;
    reading.TimeWindows = set.ID;
    int32_t owner = root_;
    int32_t status = 0;
    import::store_data_record(owner, db::current_survey_file_id(), 0, -1, 0, 0, 0, 0, reading,
                              status);
    outcome_.status = status;
    if (status == 0) ++outcome_.readings;
    return true;
  }

  void read_result(const fs::path& station_folder, const std::string& label) {
    EMStationResult& result = state_.station_result;
    result.iteration_count = 0;
    result.run_time = 0;
    result.layer_count = 0;
    result.iterations.clear();
    result.layers.clear();
    if (is_file(station_folder / "emlayer.out")) read_station_output(station_folder, label, log_);
  }

  void add_row(const StationListEntry& station, const StationPlacement& placement) {
    StationInversionRow row;
    row.Line = line_.label;
    row.Station = station.station;
    row.East = station.east;
    row.North = station.north;
    row.HeliZ = station.heli_z;
    row.DTM = station.dtm;
    row.ControlID = kRunControlId;
    row.InitialModelID = kRunModelId;
    row.NumComponents = setup_.control.NumberTxRxPairs;
    row.TxStationConfig = tx_station_config(placement.transmitters);
    row.RxStationConfig = rx_station_config(placement.receivers);
    set_station_result(row, state_.station_result, setup_.start_model);
    row.MaxChannels = max_channels_;
    row.NumChannels = pair_channels_;
    row.Channels = state_.station_data.values;
    db::SurveyDatabase& survey = db::survey_database();
    if (!survey.station_inversions.open)
      db::open_table_recordset(survey, survey.station_inversions,
                               "SELECT * FROM [Station Inversions]");
    add_station_inversion_row(survey.station_inversions.rs, row);
    ++outcome_.station_rows;
  }

  const fs::path& folder_;
  const RunSetup& setup_;
  const RunTreeLine& line_;
  int32_t root_;
  std::vector<int32_t> pair_channels_;
  int32_t max_channels_;
  RunImportLog& log_;
  RunStationsOutcome& outcome_;
  EmInversionState& state_;
};

}  // namespace

RunTreeLine run_tree_line(const std::string& run_label) {
  const std::optional<std::string> tree_line = tree_line_label(run_label);
  if (!tree_line) throw RunFileError("The line label " + run_label + " holds no line number");
  RunTreeLine line;
  line.label = *tree_line;
  line.number = util::leading_number(std::string_view(line.label).substr(0, line.label.size() - 1));
  return line;
}

RunStationsOutcome import_run_stations(const fs::path& run_folder, const RunSetup& setup,
                                       std::string& tree_line, RunImportLog& log, int32_t& stage) {
  RunStationsOutcome outcome;
  const EMInversionControl& control = setup.control;
  EmInversionState& state = em_inversion_state();

  stage = 10;
  // Only this run's receivers count: the records may still hold another run's.
  std::vector<int32_t> pair_channels;
  for (int32_t p = 0; p < control.NumberTxRxPairs; ++p) {
    const int32_t r = control.TxRxPairs[static_cast<std::size_t>(p)][1];
    if (r < 1 || r > static_cast<int32_t>(setup.receivers.size()))
      throw RunFileError("Tx/Rx pair " + std::to_string(p + 1) + " names receiver " +
                         std::to_string(r) + ", which the run does not define");
    const int32_t t = control.TxRxPairs[static_cast<std::size_t>(p)][0];
    if (t < 1 || t > static_cast<int32_t>(setup.transmitters.size()))
      throw RunFileError("Tx/Rx pair " + std::to_string(p + 1) + " names transmitter " +
                         std::to_string(t) + ", which the run does not define");
    const int32_t channels = setup.receivers[static_cast<std::size_t>(r - 1)].NumChannels;
    if (channels == 0) {
      report_run_message(
          log, "The number of receiver channels is not valid for receiver " + std::to_string(r));
      return outcome;
    }
    pair_channels.push_back(channels);
  }
  const int32_t max_channels =
      pair_channels.empty() ? 0 : *std::max_element(pair_channels.begin(), pair_channels.end());
  if (max_channels == 0) {
    report_run_message(log, "The number of receiver channels is not valid");
    return outcome;
  }
  const RunTreeLine line = run_tree_line(setup.line_label);
  tree_line = line.label;
  import::ImportOptions& options = import::import_options();
  options.import_line_direction_given = -1;
  options.import_line_direction = 2;
  const RunNodes nodes = find_or_add_run_nodes(line);

  stage = 11;
  outcome.status = db::store_data_record_setup(setup.line_label, "EMLayer inversion");
  if (nodes.added) {
    auto& load_tree = display::node_display_state().services.load_survey_tree;
    if (load_tree) {
      int32_t status = 0;
      load_tree(status);
    }
  }
  set_run_reading_fields(db::current_reading());
  // A fresh table each run: no value of an earlier run may reach this run's rows.
  EMStationData& data = state.station_data;
  data.pairs = control.NumberTxRxPairs;
  data.channels = max_channels;
  data.values.assign(static_cast<std::size_t>(data.pairs) * static_cast<std::size_t>(max_channels) *
                         station_data_values,
                     0.0f);
  state.receivers.AllocatedMaxChannels = max_channels;
  state.receivers.AllocatedPairCount = data.pairs;
  for (int32_t p = 0; p < data.pairs; ++p) {
    const RunReceiver& rx = setup.receivers[static_cast<std::size_t>(
        control.TxRxPairs[static_cast<std::size_t>(p)][1] - 1)];
    for (int32_t c = 0; c < rx.NumChannels; ++c)
      for (std::size_t v = 0; v < channel_values; ++v)
        data.at(static_cast<std::size_t>(p), static_cast<std::size_t>(c), v) =
            rx.Channels[static_cast<std::size_t>(c) * channel_values + v];
  }

  stage = 12;
  std::ifstream in = open_run_file(run_folder / "stations.lst");
  RunFileLines list(in, "stations.lst");
  std::vector<std::string> lines;
  if (!list.at_end()) list.skip_label();
  while (!list.at_end()) lines.push_back(list.line());
  const auto blank = [](const std::string& text) {
    return kestrine::text::trim_blanks(text).empty();
  };
  const auto stations = std::count_if(lines.begin(), lines.end(),
                                      [&](const std::string& text) { return !blank(text); });
  if (stations == 0) {
    report_run_message(log, "There are no stations listed in the stations file");
    return outcome;
  }
  kestrine::progress::Progress& progress = kestrine::progress::current_progress();
  const int32_t total = static_cast<int32_t>(stations) * control.NumberTxRxPairs;
  int32_t shown = 0;
  {
    kestrine::progress::BusyScope busy;
    kestrine::dao::BulkWrite bulk(db::survey_database().database);
    progress.set_fraction(0.0);
    log.clear_progress();
    StationWalk walk(run_folder, setup, line, nodes.root, pair_channels, max_channels, log,
                     outcome);
    for (const std::string& text : lines) {
      if (!blank(text)) walk.station(list, text);
      // The window takes its messages only when the bar moves on.
      if (const int32_t now = percentage(outcome.readings, total); now > shown) {
        shown = now;
        progress.set_fraction(now / 100.0);
        util::yield_to_events();
      }
    }
    bulk.Commit();
  }
  log.progress_line("All stations imported");
  // The new readings are seen only through a reopened recordset.
  if (outcome.status == 0 && outcome.readings > 0) db::reopen_readings_recordset();
  int32_t display_status = 0;
  display::reset_database_display(display_status);
  outcome.finished = true;
  return outcome;
}

}  // namespace orvex::eminv
