#include "eminv/records/em_record_loaders.h"

#include "db/em_control_cache.h"
#include "db/survey_database.h"
#include "eminv/em_inversion_state.h"
#include "eminv/records/em_blobs.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_tokens.h"

#include "dao/recordset/row_edit.h"
#include "debuglog/debug_log.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

namespace orvex::eminv {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

namespace {

// A control that cannot be loaded whole; the message names the table and row.
class EmLoadFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The loop size stored for a first transmitter without one.
constexpr float kDefaultLoopSize = 350.0f;

std::string id_text(int32_t id) { return std::to_string(id); }

// Stands the recordset on the row with that ID; false when there is none. A dynaset
// does not list rows added by statements after it opened (the EM import, the windows'
// saves), so a miss reads the table's rows again before it counts.
bool find_row(Recordset& rs, int32_t id) {
  rs.FindFirst("ID = ?", {Value(id)});
  if (!rs.NoMatch()) return true;
  rs.Requery();
  rs.FindFirst("ID = ?", {Value(id)});
  return !rs.NoMatch();
}

void find_named_row(Recordset& rs, const char* table, int32_t id) {
  if (!find_row(rs, id))
    throw EmLoadFailure("There is no row with ID " + id_text(id) + " in [" + table + "]");
}

void check_count(const char* what, int32_t count, int32_t control_id) {
  if (count < 1 || count > max_em_entries)
    throw EmLoadFailure("The inversion control with ID " + id_text(control_id) + " has " +
                        id_text(count) + " " + what + "; 1 to 4 are possible");
}

void decode_column(Recordset& rs, const char* column, std::span<float> out, const char* table,
                   int32_t id) {
  if (!decode_singles(rs.Fields(column).value(), out))
    throw EmLoadFailure("The " + std::string(column) + " data of the row with ID " + id_text(id) +
                        " in [" + table + "] is shorter than its count requires");
}

// The row's count of entries of `values` singles each in the binary column, checked
// against the bytes the column holds before anything is sized by it.
int32_t stored_count(Recordset& rs, const char* count_column, const char* data_column,
                     std::size_t values, const char* table, int32_t id) {
  const int32_t n = rs.Fields(count_column).value().as_long();
  if (n < 0)
    throw EmLoadFailure("The " + std::string(count_column) + " of the row with ID " + id_text(id) +
                        " in [" + table + "] is negative");
  if (static_cast<std::size_t>(n) * values > singles_held(rs.Fields(data_column).value()))
    throw EmLoadFailure("The " + std::string(data_column) + " data of the row with ID " +
                        id_text(id) + " in [" + table + "] is shorter than its count requires");
  return n;
}

int32_t pair_token(std::string& text, int32_t control_id) {
  const std::string token = util::next_token(text);
  const auto value = util::read_plain_number(token);
  if (!value)
    throw EmLoadFailure("The transmitter/receiver pairs of the inversion control with ID " +
                        id_text(control_id) + " are not a list of numbers");
  return util::whole_long(*value);
}

// Pairs from the text, transmitter ID then receiver ID; the loop stops when the text is
// used up, so later pairs keep what they held.
void read_pairs(std::string text, EMInversionControl& control, int32_t control_id) {
  for (int32_t p = 0; p < control.NumberTxRxPairs; ++p) {
    control.TxRxPairs[p][0] = pair_token(text, control_id);
    control.TxRxPairs[p][1] = pair_token(text, control_id);
    if (text.empty()) break;
  }
}

void read_transmitters(const EMInversionControl& control, EMTransmitterSet& tx) {
  constexpr const char* kTable = "EM Transmitters";
  Recordset& rs = db::survey_database().em_transmitters.rs;
  const int32_t count = control.NumberTx;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = control.TxRxPairs[i][0];
    find_named_row(rs, kTable, id);
    tx.NumWaveform[i] = stored_count(rs, "NumWaveform", "Waveform", waveform_values, kTable, id);
    tx.MaxNumWaveform = i == 0 ? tx.NumWaveform[0] : std::max(tx.MaxNumWaveform, tx.NumWaveform[i]);
  }
  const auto per_tx = static_cast<std::size_t>(tx.MaxNumWaveform) * waveform_values;
  tx.Waveform.assign(static_cast<std::size_t>(count) * per_tx, 0.0f);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = control.TxRxPairs[i][0];
    find_named_row(rs, kTable, id);
    decode_column(rs, "Waveform",
                  std::span<float>(tx.Waveform)
                      .subspan(static_cast<std::size_t>(i) * per_tx,
                               static_cast<std::size_t>(tx.NumWaveform[i]) * waveform_values),
                  kTable, id);
    tx.TxFrequency[i] = rs.Fields("TxFrequency").value().as_single();
    tx.TxLoopType[i] = rs.Fields("TxLoopType").value().as_long();
    tx.TxOrientation[i] = rs.Fields("TxOrientation").value().as_long();
    tx.TxLoopSize[i] = {rs.Fields("TxLoopSizeX").value().as_single(),
                        rs.Fields("TxLoopSizeY").value().as_single()};
    tx.TxTurns[i] = rs.Fields("TxTurns").value().as_long();
    tx.TxStationOffsetX[i] = rs.Fields("TxStationOffsetX").value().as_single();
    tx.TxStationOffsetY[i] = rs.Fields("TxStationOffsetY").value().as_single();
    tx.TxStationOffsetZ[i] = rs.Fields("TxStationOffsetZ").value().as_single();
    tx.TxLoopAttitude[i][0] = rs.Fields("TxLoopPitch").value().as_single();
    tx.TxLoopAttitude[i][1] = rs.Fields("TxLoopRoll").value().as_single();
  }
}

// Receiver k is the row with ID k.
void read_receivers(const EMInversionControl& control, EMReceiverSet& rx,
                    EMStationData& station_data) {
  constexpr const char* kTable = "EM Receivers";
  Recordset& rs = db::survey_database().em_receivers.rs;
  const int32_t count = control.NumberRx;
  for (int32_t k = 0; k < count; ++k) {
    find_named_row(rs, kTable, k + 1);
    rx.NumChannels[k] = stored_count(rs, "NumChannels", "Channels", channel_values, kTable, k + 1);
    rx.MaxChannels = k == 0 ? rx.NumChannels[0] : std::max(rx.MaxChannels, rx.NumChannels[k]);
  }
  allocate_channel_tables(rx, station_data, count, control.NumberTxRxPairs, rx.MaxChannels);
  const auto per_rx = static_cast<std::size_t>(rx.MaxChannels) * channel_values;
  for (int32_t k = 0; k < count; ++k) {
    find_named_row(rs, kTable, k + 1);
    rx.RxDomain[k] = rs.Fields("RxDomain").value().as_long();
    rx.RxType[k] = rs.Fields("RxType").value().as_long();
    rx.RxOrientation[k] = rs.Fields("RxOrientation").value().as_long();
    rx.RxArea[k] = rs.Fields("RxArea").value().as_single();
    rx.RxOffsetX[k] = rs.Fields("RxOffsetX").value().as_single();
    rx.RxOffsetY[k] = rs.Fields("RxOffsetY").value().as_single();
    rx.RxOffsetZ[k] = rs.Fields("RxOffsetZ").value().as_single();
    rx.ErrorFloor[k] = rs.Fields("ErrorFloor").value().as_single();
    decode_column(rs, "Channels",
                  std::span<float>(rx.Channels)
                      .subspan(static_cast<std::size_t>(k) * per_rx,
                               static_cast<std::size_t>(rx.NumChannels[k]) * channel_values),
                  kTable, k + 1);
  }
}

// Stores the default loop size in the first transmitter's row, in one edit.
void store_default_loop_size(int32_t transmitter_id) {
  Recordset& rs = db::survey_database().em_transmitters.rs;
  find_named_row(rs, "EM Transmitters", transmitter_id);
  kestrine::dao::RowEdit edit = kestrine::dao::RowEdit::edit(rs);
  rs.Fields("TxLoopSizeX") = Value(kDefaultLoopSize);
  rs.Fields("TxLoopSizeY") = Value(kDefaultLoopSize);
  edit.update();
}

}  // namespace

void read_inversion_control(int32_t id, std::string& controlName, int32_t& status) {
  db::SurveyDatabase& survey = db::survey_database();
  Recordset& rs = survey.inversion_control.rs;
  if (!find_row(rs, id)) {
    status = -1;
    return;
  }
  const std::string name = rs.Fields("Name").value().as_text();
  kestrine::debuglog::write_debug_log(1, "ControlName: " + controlName);
  EmInversionState& state = em_inversion_state();
  if (db::em_control_cached(survey.path, id)) {
    controlName = state.control.ControlName;
    status = 0;
    return;
  }
  // Everything is read into copies first: a control that fails half-way leaves the
  // records, and the cache key, as they were.
  EMInversionControl control = state.control;
  EMTransmitterSet transmitters = state.transmitters;
  EMReceiverSet receivers = state.receivers;
  EMStationData station_data = state.station_data;
  try {
    control.ControlName = name;
    control.ModelID = rs.Fields("ModelID").value().as_long();
    control.Iterations = rs.Fields("Iterations").value().as_long();
    control.Smoothness = rs.Fields("Smoothness").value().as_single();
    control.NumberTx = rs.Fields("NumberTx").value().as_long();
    control.NumberRx = rs.Fields("NumberRx").value().as_long();
    control.NumberTxRxPairs = rs.Fields("NumberTxRxPairs").value().as_long();
    check_count("transmitters", control.NumberTx, id);
    check_count("receivers", control.NumberRx, id);
    check_count("transmitter/receiver pairs", control.NumberTxRxPairs, id);
    const Value pairs = rs.Fields("TxRxPairs").value();
    read_pairs(pairs.is_null() ? std::string() : pairs.as_text(), control, id);
    read_transmitters(control, transmitters);
    read_receivers(control, receivers, station_data);
    if (transmitters.TxLoopSize[0][0] == 0.0f) {
      transmitters.TxLoopSize[0] = {kDefaultLoopSize, kDefaultLoopSize};
      store_default_loop_size(control.TxRxPairs[0][0]);
    }
  } catch (const EmLoadFailure& failure) {
    kestrine::prompt::message_box(failure.what());
    status = -1;
    return;
  }
  state.control = std::move(control);
  state.transmitters = std::move(transmitters);
  state.receivers = std::move(receivers);
  state.station_data = std::move(station_data);
  controlName = name;
  db::remember_em_control(survey.path, id);
  status = 0;
}

void read_initial_model(int32_t id, std::string& modelName, int32_t& status) {
  constexpr const char* kTable = "Initial Inversion Models";
  kestrine::debuglog::write_debug_log(1, "ModelID: " + id_text(id));
  Recordset& rs = db::survey_database().initial_models.rs;
  if (!find_row(rs, id)) {
    status = -1;
    return;
  }
  const std::string name = rs.Fields("Name").value().as_text();
  LayerModel& model = em_inversion_state().layer_model;
  const int32_t layers = rs.Fields("NumLayers").value().as_long();
  if (name == modelName && layers == model.NumLayers) {
    status = 0;
    return;
  }
  std::vector<float> defs;
  try {
    if (layers < 0)
      throw EmLoadFailure("The NumLayers of the row with ID " + id_text(id) + " in [" + kTable +
                          "] is negative");
    // Checked against the stored bytes before the table is sized by the count.
    if (static_cast<std::size_t>(layers) * layer_values >
        singles_held(rs.Fields("LayerDefs").value()))
      throw EmLoadFailure("The LayerDefs data of the row with ID " + id_text(id) + " in [" +
                          kTable + "] is shorter than its count requires");
    defs.assign(static_cast<std::size_t>(layers) * layer_values, 0.0f);
    decode_column(rs, "LayerDefs", defs, kTable, id);
  } catch (const EmLoadFailure& failure) {
    kestrine::prompt::message_box(failure.what());
    status = -1;
    return;
  }
  modelName = name;
  model.NumLayers = layers;
  model.LayerDefs = std::move(defs);
  status = 0;
}

}  // namespace orvex::eminv
