#include "eminv/config_window/em_flag_options.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "eminv/em_inversion_state.h"
#include "eminv/records/em_blobs.h"
#include "eminv/records/em_record_loaders.h"
#include "eminv/result_display/em_result_display_state.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/byte_order.h"
#include "base/numbers.h"
#include "base/plain_numbers.h"
#include "dao/transaction.h"
#include "prompt/prompt.h"
#include "base/installed_slot.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvex::eminv {

using kestrine::dao::Database;
using kestrine::dao::Value;

namespace {

// A [Process Control Table] row belongs to a station when their Stations differ by
// less than this: stored Doubles of one station value may not compare equal exactly.
constexpr double kStationTolerance = 1e-6;

// Value positions (from 0) in a channel's record of the station table.
constexpr std::size_t kUseValue = 2;
constexpr std::size_t kObservedValue = 4;
constexpr std::size_t kMisfitValue = 6;
constexpr std::size_t kFitMarkerValue = 7;

float& channel_value(std::vector<float>& table, int32_t channel, std::size_t v) {
  return table[static_cast<std::size_t>(channel - 1) * station_data_values + v];
}

// A stored inversion as the press reads it, before anything is changed.
struct StationRow {
  int32_t id = 0;
  std::string line;
  double station = 0;
  int32_t control_id = 0;
  int32_t model_id = 0;
  int32_t layers = 0;
  float misfit = 0;
  Value num_channels;
  Value channels;
};

StationRow read_row(kestrine::dao::Recordset& rs) {
  StationRow r;
  r.id = rs.Fields("ID").value().as_long();
  r.line = rs.Fields("Line").value().as_text();
  r.station = rs.Fields("Station").value().as_double();
  r.control_id = rs.Fields("ControlID").value().as_long();
  r.model_id = rs.Fields("InitialModelID").value().as_long();
  r.layers = rs.Fields("NumLayers").value().as_long();
  r.misfit = rs.Fields("Misfit").value().as_single();
  r.num_channels = rs.Fields("NumChannels").value();
  r.channels = rs.Fields("Channels").value();
  return r;
}

constexpr const char* kRowColumns =
    "SELECT ID, Line, Station, ControlID, InitialModelID, NumLayers, Misfit, NumChannels, "
    "Channels FROM [Station Inversions] ";

std::string station_text(double station) { return kestrine::base::general_number_text(station); }

// The per-pair channel counts and the station table of a row, checked against its
// control; an empty optional with the reason when they do not fit.
struct DecodedRow {
  std::vector<int32_t> counts;
  std::vector<float> table;
};

std::optional<DecodedRow> decode_row(const StationRow& row, std::string& reason) {
  const EmInversionState& em = em_inversion_state();
  const int32_t pairs = em.control.NumberTxRxPairs;
  const int32_t max_channels = em.receivers.MaxChannels;
  DecodedRow d;
  if (pairs < 1 || singles_held(row.num_channels) < static_cast<std::size_t>(pairs)) {
    reason = "its channel counts do not cover the pairs of its control";
    return std::nullopt;
  }
  const kestrine::dao::Bytes& bytes = row.num_channels.as_bytes();
  for (int32_t p = 0; p < pairs; ++p) {
    const int32_t count = kestrine::base::load_little_endian<int32_t>(
        bytes.data() + static_cast<std::size_t>(p) * sizeof(int32_t));
    if (count < 0 || count > max_channels) {
      reason = "its channel count " + std::to_string(count) + " is not from 0 to " +
               std::to_string(max_channels);
      return std::nullopt;
    }
    d.counts.push_back(count);
  }
  d.table.assign(static_cast<std::size_t>(pairs) * static_cast<std::size_t>(max_channels) *
                     station_data_values,
                 0.0f);
  if (!decode_singles(row.channels, d.table)) {
    reason = "its channel data are shorter than its control requires";
    return std::nullopt;
  }
  return d;
}

// Puts the row's counts and table into the program-wide records, sized by the rule
// every loader of them follows.
void take_into_records(const DecodedRow& d) {
  EmInversionState& em = em_inversion_state();
  EMReceiverSet& rx = em.receivers;
  const int32_t pairs = em.control.NumberTxRxPairs;
  for (std::size_t p = 0; p < d.counts.size(); ++p) rx.NumChannels[p] = d.counts[p];
  if (rx.MaxChannels != rx.AllocatedMaxChannels || pairs != rx.AllocatedPairCount ||
      em.control.NumberRx != rx.ChannelReceivers)
    allocate_channel_tables(rx, em.station_data, em.control.NumberRx, pairs, rx.MaxChannels);
  em.station_data.values = d.table;
}

void load_control(const StationRow& row) {
  int32_t status = 0;
  read_inversion_control(row.control_id, em_inversion_state().control.ControlName, status);
  if (status != 0)
    throw std::runtime_error("The inversion control " + std::to_string(row.control_id) +
                             " of station " + station_text(row.station) + " could not be loaded");
}

// Receiver 1's global flags: its stored channel table keeps its stored count; only the
// use values of the channels both it and the station have change.
void store_global_flags(Database& db, const std::vector<int32_t>& flags, int32_t n) {
  EMReceiverSet& rx = em_inversion_state().receivers;
  const int32_t held = std::min(n, rx.MaxChannels);
  for (int32_t ch = 1; ch <= held; ++ch) {
    const std::size_t at = static_cast<std::size_t>(ch - 1) * channel_values + 2;
    if (at < rx.Channels.size())
      rx.Channels[at] = flags[static_cast<std::size_t>(ch - 1)] != 0 ? 1.0f : 0.0f;
  }
  auto rs = db::open_kept(db, "SELECT NumChannels, Channels FROM [EM Receivers] WHERE ID = 1");
  if (rs.IsEOF()) return;
  const int32_t count = std::max(0, rs.Fields("NumChannels").value().as_long());
  std::vector<float> stored;
  stored.assign(static_cast<std::size_t>(count) * channel_values, 0.0f);
  if (!decode_singles(rs.Fields("Channels").value(), stored))
    throw std::runtime_error("The channel data of receiver 1 are shorter than its " +
                             std::to_string(count) + " channels");
  rs.Close();
  for (int32_t ch = 1; ch <= std::min(n, count); ++ch)
    stored[static_cast<std::size_t>(ch - 1) * channel_values + 2] =
        flags[static_cast<std::size_t>(ch - 1)] != 0 ? 1.0f : 0.0f;
  db::execute_kept(db, "UPDATE [EM Receivers] SET Channels = ? WHERE ID = 1",
                   {singles_blob(stored)});
}

int32_t chosen_initial_model(Database& db, const StationRow& row, int32_t chosen) {
  if (chosen <= 0) return row.model_id;
  auto rs = db::open_kept(db, "SELECT ID, NumLayers FROM [Initial Inversion Models] WHERE ID = ?",
                          {Value(chosen)});
  if (rs.IsEOF()) return row.model_id;
  const int32_t id = rs.Fields("ID").value().as_long();
  if (id != row.model_id || rs.Fields("NumLayers").value().as_long() != row.layers) return id;
  return row.model_id;
}

void list_station(Database& db, const StationRow& row, int32_t model_id, const FlagSetOptions& o) {
  auto rs = db::open_kept(db,
                          "SELECT ID FROM [Process Control Table] WHERE Line = ? AND "
                          "ABS(Station - ?) < ?",
                          {Value(row.line), Value(row.station), Value(kStationTolerance)});
  const std::vector<Value> values{Value(row.line),
                                  Value(row.station),
                                  Value(static_cast<double>(o.time_offset)),
                                  Value(static_cast<double>(o.amplitude_scale)),
                                  Value(o.reject_misfit_increase),
                                  Value(row.control_id),
                                  Value(model_id)};
  if (rs.IsEOF()) {
    rs.Close();
    db::execute_kept(db,
                     "INSERT INTO [Process Control Table] (Line, Station, TimeOffset, "
                     "AmplitudeScale, RejectMisfitIncrease, ControlID, InitialModelID) VALUES "
                     "(?, ?, ?, ?, ?, ?, ?)",
                     values);
    return;
  }
  std::vector<Value> update = values;
  update.push_back(rs.Fields("ID").value());
  rs.Close();
  db::execute_kept(db,
                   "UPDATE [Process Control Table] SET Line = ?, Station = ?, TimeOffset = ?, "
                   "AmplitudeScale = ?, RejectMisfitIncrease = ?, ControlID = ?, "
                   "InitialModelID = ? WHERE ID = ?",
                   update);
}

bool ask_flag_set_options(FlagSetOptions& options) {
  const view::ViewState& v = view::view_state();
  const auto& points = v.display_plot_points;
  const auto last = static_cast<std::size_t>(std::max(0, v.plot_point_count));
  const double first_station = points.size() > 1 ? points[1] : 0;
  const double last_station = last < points.size() ? points[last] : first_station;
  std::vector<EditPromptEntry> entries = flag_set_prompt_entries(first_station, last_station);
  const auto& prompt =
      kestrine::base::installed(em_flag_services().edit_data_prompt, "The Edit Data prompt");
  if (!prompt("Flag Set Options", entries)) return false;
  options = read_flag_set_options(entries);
  return true;
}

class FlagSave {
 public:
  FlagSave(int32_t index, const FlagSource& source)
      : index_(index), source_(source), db_(db::survey_database().database) {}

  void run(int32_t station_id) {
    std::vector<StationRow> rows;
    if (index_ == kSaveRangeFlags) {
      const std::string& line = view::view_state().selected_tx_lines[0];
      if (db::open_kept(db_, "SELECT ID FROM [Station Inversions] WHERE Line = ?", {Value(line)})
              .IsEOF())
        throw std::runtime_error("The line " + line + " has no stored station inversions");
      if (!ask_flag_set_options(options_)) return;
      if (options_.build_inversion_list == 1 && db::table_exists(db_, "Process Control Table") == 0)
        throw std::runtime_error("The database has no [Process Control Table]");
      // Only the displayed line, in station order.
      auto rs = db::open_kept(db_,
                              std::string(kRowColumns) +
                                  "WHERE Line = ? AND Station >= ? AND Station <= ? "
                                  "ORDER BY Station, ID",
                              {Value(line), Value(static_cast<double>(options_.start_station)),
                               Value(static_cast<double>(options_.end_station))});
      for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(read_row(rs));
    } else {
      auto rs = db::open_kept(db_, std::string(kRowColumns) + "WHERE ID = ?", {Value(station_id)});
      if (rs.IsEOF()) return;
      rows.push_back(read_row(rs));
    }

    kestrine::dao::Transaction transaction(db_);
    for (const StationRow& row : rows) process(row);
    if (stored_ > 0)
      db::append_audit_record("Station Inversions", util::util_state().user_name,
                              "Data flags saved for " + std::to_string(stored_) + " stations");
    transaction.commit();

    if (index_ == kSaveGlobalFlags && source_.redisplay_decay) source_.redisplay_decay();
    if (!skipped_.empty()) {
      std::string report = "These stations were left unchanged:";
      for (const std::string& s : skipped_) report += "\n" + s;
      kestrine::prompt::message_box(report);
    }
    if (listed_ > 0)
      kestrine::prompt::message_box("Number of stations added to list: " + std::to_string(listed_));
  }

 private:
  // The flags a row takes from the window, or none when the rule works on its own data.
  const std::vector<int32_t>* flag_source() const {
    if (index_ == kCopyCurrentFlags) return &source_.current_flags;
    if (index_ == kSaveRangeFlags && options_.turn_off_largest_error == 1) return nullptr;
    return &source_.station_use_flags;
  }

  // A row that cannot take the flags: the walk reports and passes it, a single row ends
  // the press.
  void unfit(const StationRow& row, const std::string& reason) {
    const std::string text = "Station " + station_text(row.station) + ": " + reason;
    if (index_ != kSaveRangeFlags) throw std::runtime_error(text);
    skipped_.push_back(text);
  }

  void process(const StationRow& row) {
    load_control(row);
    if (index_ == kSaveRangeFlags && options_.max_misfit > 0 && row.misfit < options_.max_misfit)
      return;
    std::string reason;
    std::optional<DecodedRow> decoded = decode_row(row, reason);
    if (!decoded) return unfit(row, reason);
    const int32_t n = decoded->counts[0];
    const std::vector<int32_t>* flags = flag_source();
    if (flags && static_cast<std::size_t>(n) > flags->size())
      return unfit(row, "it has " + std::to_string(n) + " channels, the window shows " +
                            std::to_string(flags->size()));

    take_into_records(*decoded);
    std::vector<float>& table = em_inversion_state().station_data.values;
    if (index_ == kSaveStationFlags || index_ == kCopyCurrentFlags) {
      for (int32_t ch = 1; ch <= n; ++ch)
        channel_value(table, ch, kUseValue) =
            static_cast<float>((*flags)[static_cast<std::size_t>(ch - 1)]);
    } else if (index_ == kSaveGlobalFlags) {
      store_global_flags(db_, source_.station_use_flags,
                         std::min<int32_t>(n, static_cast<int32_t>(flags->size())));
    } else {
      apply_flag_rules(table, n, source_.station_use_flags, options_);
    }

    const int32_t model_id = chosen_initial_model(db_, row, source_.chosen_model_id);
    db::execute_kept(db_,
                     "UPDATE [Station Inversions] SET Channels = ?, InitialModelID = ? "
                     "WHERE ID = ?",
                     {singles_blob(table), Value(model_id), Value(row.id)});
    ++stored_;
    if (index_ == kSaveRangeFlags && options_.build_inversion_list == 1) {
      StationRow listed = row;
      listed.model_id = model_id;
      list_station(db_, listed, model_id, options_);
      ++listed_;
    }
  }

  int32_t index_;
  const FlagSource& source_;
  Database& db_;
  FlagSetOptions options_;
  int32_t stored_ = 0, listed_ = 0;
  std::vector<std::string> skipped_;
};

}  // namespace

EmFlagServices& em_flag_services() {
  static EmFlagServices services;
  return services;
}

void reset_em_flag_services() { em_flag_services() = EmFlagServices{}; }

std::vector<EditPromptEntry> flag_set_prompt_entries(double first_station, double last_station) {
  auto number = [](std::string label, std::string info, float value) {
    EditPromptEntry e;
    e.label = std::move(label);
    e.info = std::move(info);
    e.type = 0;
    e.value = value;
    return e;
  };
  auto check = [&](std::string label, std::string info) {
    EditPromptEntry e = number(std::move(label), std::move(info), 0);
    e.type = 3;
    return e;
  };
  EditPromptEntry flag_use;
  flag_use.label = "Use of data flags";
  flag_use.type = 2;
  flag_use.value = -1;
  flag_use.text = "*Apply All flags&Only use Off flags&Only use On flags";
  return {
      number("Start station", "Set the first station to apply the flags",
             static_cast<float>(first_station)),
      number("End station", "Set the last station to apply the flags",
             static_cast<float>(last_station)),
      number("Min data threshold", "Set the data value below which data is to be turned off", 0),
      number("Max data threshold", "Set the data value above which data is to be turned off", 0),
      flag_use,
      number("Max Misfit", "Set the misfit above which the current flags will be applied", 0),
      check("Turn off largest error", "Turn off the decay value with the largest misfit error"),
      check("Reject inversion if misfit increases",
            "Ensure that the new model actually improves the fit to the data"),
      number("Time Offset", "Set the offset to add to the time windows", 0),
      number("Amplitude Scale", "Set the scale to apply to the data values", 1),
      check("Build inversion list", "Build a list of stations that have been modified"),
  };
}

FlagSetOptions read_flag_set_options(const std::vector<EditPromptEntry>& e) {
  if (e.size() < 11) throw std::invalid_argument("The flag set options need eleven answers");
  auto whole = [](float v) { return kestrine::base::round_half_even_to_int32(v); };
  FlagSetOptions o;
  o.start_station = e[0].value;
  o.end_station = e[1].value;
  o.min_data_threshold = e[2].value;
  o.max_data_threshold = e[3].value;
  o.flag_use = whole(e[4].value);
  o.max_misfit = e[5].value;
  o.turn_off_largest_error = whole(e[6].value);
  o.reject_misfit_increase = whole(e[7].value);
  o.time_offset = e[8].value;
  o.amplitude_scale = e[9].value;
  o.build_inversion_list = whole(e[10].value);
  return o;
}

void apply_flag_rules(std::vector<float>& table, int32_t n, const std::vector<int32_t>& use_flags,
                      const FlagSetOptions& o) {
  if (o.turn_off_largest_error == 1) {
    int32_t found = 0;
    float limit = o.max_data_threshold;
    for (int32_t ch = 1; ch <= n; ++ch) {
      const float misfit = std::fabs(channel_value(table, ch, kMisfitValue));
      if (channel_value(table, ch, kUseValue) != 0 &&
          channel_value(table, ch, kFitMarkerValue) > 0 && misfit > limit) {
        found = ch;
        limit = misfit;
      }
    }
    if (found > 0) channel_value(table, found, kUseValue) = 0;
    return;
  }
  for (int32_t ch = 1; ch <= n; ++ch) {
    const int32_t use = use_flags[static_cast<std::size_t>(ch - 1)];
    float& flag = channel_value(table, ch, kUseValue);
    switch (o.flag_use) {
      case 1:
        if (use == 0) flag = 0;
        break;
      case 2:
        if (use > 0) flag = static_cast<float>(use);
        break;
      default:
        flag = static_cast<float>(use);
    }
  }
  for (int32_t ch = 1; ch <= n; ++ch) {
    const float observed = channel_value(table, ch, kObservedValue);
    if (o.min_data_threshold > 0 && observed < o.min_data_threshold)
      channel_value(table, ch, kUseValue) = 0;
    if (o.max_data_threshold > 0 && observed > o.max_data_threshold)
      channel_value(table, ch, kUseValue) = 0;
  }
}

void save_em_flags(int32_t index, const FlagSource& source) {
  const int32_t station_id = em_result_display_state().current_result_id;
  if (station_id < 1 || index < 0 || index > 3) return;
  try {
    FlagSave(index, source).run(station_id);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occurred while saving the flags: ") +
                                  e.what());
  }
}

}  // namespace orvex::eminv
