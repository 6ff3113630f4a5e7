#include "eminv/run_folder/run_setup.h"

#include "db/em_control_cache.h"
#include "db/survey_database.h"
#include "eminv/records/em_blobs.h"
#include "eminv/run_folder/control_file.h"
#include "eminv/run_folder/model_file.h"
#include "eminv/run_folder/receiver_window_set.h"
#include "processing/window_sets/time_window_set.h"

#include "dao/recordset/row_edit.h"

#include <algorithm>

namespace orvex::eminv {

using kestrine::dao::Recordset;
using kestrine::dao::RowEdit;
using kestrine::dao::Value;

namespace {

// A run's rows are the first of a new database, so each table's IDs count from 1.
constexpr int32_t kRunControlId = 1;
constexpr int32_t kRunModelId = 1;

void add_control_row(const RunSetup& setup) {
  const EMInversionControl& c = setup.control;
  Recordset& rs = db::survey_database().inversion_control.rs;
  RowEdit edit = RowEdit::add(rs);
  rs.Fields("ID") = Value(kRunControlId);
  rs.Fields("Name") = Value(setup.line_label + "_" + setup.description);
  rs.Fields("ModelID") = Value(kRunModelId);
  rs.Fields("Iterations") = Value(c.Iterations);
  rs.Fields("Smoothness") = Value(c.Smoothness);
  rs.Fields("NumberTx") = Value(c.NumberTx);
  rs.Fields("NumberRx") = Value(c.NumberRx);
  rs.Fields("NumberTxRxPairs") = Value(c.NumberTxRxPairs);
  rs.Fields("TxRxPairs") = Value(tx_rx_pairs_text(c));
  edit.update();
}

void add_model_row(const RunSetup& setup) {
  Recordset& rs = db::survey_database().initial_models.rs;
  RowEdit edit = RowEdit::add(rs);
  rs.Fields("ID") = Value(kRunModelId);
  rs.Fields("Name") = Value(setup.description);
  rs.Fields("NumLayers") = Value(setup.start_model.NumLayers);
  rs.Fields("LayerDefs") = singles_blob(setup.start_model.LayerDefs);
  edit.update();
}

void add_transmitter_row(int32_t id, const RunTransmitter& tx) {
  Recordset& rs = db::survey_database().em_transmitters.rs;
  RowEdit edit = RowEdit::add(rs);
  rs.Fields("ID") = Value(id);
  rs.Fields("NumWaveform") = Value(tx.NumWaveform);
  rs.Fields("Waveform") = singles_blob(tx.Waveform);
  rs.Fields("TxFrequency") = Value(tx.TxFrequency);
  rs.Fields("TxLoopType") = Value(tx.TxLoopType);
  rs.Fields("TxOrientation") = Value(tx.TxOrientation);
  rs.Fields("TxLoopSizeX") = Value(tx.TxLoopSizeX);
  rs.Fields("TxLoopSizeY") = Value(tx.TxLoopSizeY);
  rs.Fields("TxTurns") = Value(tx.TxTurns);
  rs.Fields("TxStationOffsetX") = Value(tx.TxStationOffset[0]);
  rs.Fields("TxStationOffsetY") = Value(tx.TxStationOffset[1]);
  rs.Fields("TxStationOffsetZ") = Value(tx.TxStationOffset[2]);
  rs.Fields("TxLoopPitch") = Value(tx.TxLoopPitch);
  rs.Fields("TxLoopRoll") = Value(tx.TxLoopRoll);
  edit.update();
}

void add_receiver_row(int32_t id, const RunReceiver& rx) {
  Recordset& rs = db::survey_database().em_receivers.rs;
  RowEdit edit = RowEdit::add(rs);
  rs.Fields("ID") = Value(id);
  rs.Fields("RxDomain") = Value(rx.RxDomain);
  rs.Fields("RxType") = Value(rx.RxType);
  rs.Fields("RxOrientation") = Value(rx.RxOrientation);
  rs.Fields("RxArea") = Value(rx.RxArea);
  rs.Fields("RxOffsetX") = Value(rx.RxOffset[0]);
  rs.Fields("RxOffsetY") = Value(rx.RxOffset[1]);
  rs.Fields("RxOffsetZ") = Value(rx.RxOffset[2]);
  rs.Fields("ErrorFloor") = Value(rx.ErrorFloor);
  rs.Fields("NumChannels") = Value(rx.NumChannels);
  rs.Fields("Channels") = singles_blob(rx.Channels);
  edit.update();
}

template <class Read>
auto read_run_file(const std::filesystem::path& folder, const std::string& name, Read read) {
  std::ifstream in = open_run_file(folder / name);
  RunFileLines file(in, name);
  return read(file);
}

}  // namespace

void store_run_setup(const std::filesystem::path& folder, RunSetup& setup, int32_t& stage) {
  EmInversionState& state = em_inversion_state();
  setup.transmitters.clear();
  setup.receivers.clear();
  setup.window_set_ids.clear();
  stage = 5;
  add_control_row(setup);
  leave_setup_in_records(setup, state);
  stage = 6;
  setup.start_model = read_run_file(folder, "emlayer.mod", read_model_file);
  stage = 7;
  add_model_row(setup);
  leave_setup_in_records(setup, state);
  stage = 8;
  for (int32_t n = 1; n <= setup.control.NumberTx; ++n) {
    setup.transmitters.push_back(
        read_run_file(folder, "emlayer.Tx" + std::to_string(n), read_transmitter_file));
    add_transmitter_row(n, setup.transmitters.back());
    leave_setup_in_records(setup, state);
  }
  stage = 9;
  Recordset& windows = db::survey_database().time_windows.rs;
  for (int32_t n = 1; n <= setup.control.NumberRx; ++n) {
    setup.receivers.push_back(
        read_run_file(folder, "emlayer.Rx" + std::to_string(n), read_receiver_file));
    add_receiver_row(n, setup.receivers.back());
    leave_setup_in_records(setup, state);
    setup.window_set_ids.push_back(store_receiver_window_set(
        windows, receiver_window_set(setup.line_label, setup.receivers.back()), n));
  }
}

void leave_setup_in_records(const RunSetup& setup, EmInversionState& state) {
  state.control = setup.control;
  state.control.ControlID = kRunControlId;
  state.control.ControlName = setup.line_label + "_" + setup.description;
  state.control.ModelID = kRunModelId;
  state.layer_model = setup.start_model;

  EMTransmitterSet tx;
  for (const RunTransmitter& t : setup.transmitters)
    tx.MaxNumWaveform = std::max(tx.MaxNumWaveform, t.NumWaveform);
  const auto per_tx = static_cast<std::size_t>(tx.MaxNumWaveform) * waveform_values;
  tx.Waveform.assign(setup.transmitters.size() * per_tx, 0.0f);
  for (std::size_t i = 0; i < setup.transmitters.size(); ++i) {
    const RunTransmitter& t = setup.transmitters[i];
    tx.NumWaveform[i] = t.NumWaveform;
    std::copy(t.Waveform.begin(), t.Waveform.end(), tx.Waveform.begin() + i * per_tx);
    tx.TxFrequency[i] = t.TxFrequency;
    tx.TxLoopType[i] = t.TxLoopType;
    tx.TxOrientation[i] = t.TxOrientation;
    tx.TxStationOffsetX[i] = t.TxStationOffset[0];
    tx.TxStationOffsetY[i] = t.TxStationOffset[1];
    tx.TxStationOffsetZ[i] = t.TxStationOffset[2];
    tx.TxLoopAttitude[i] = {t.TxLoopPitch, t.TxLoopRoll, 0.0f};
    tx.TxTurns[i] = t.TxTurns;
    tx.TxLoopSize[i] = {t.TxLoopSizeX, t.TxLoopSizeY};
  }
  state.transmitters = std::move(tx);

  EMReceiverSet rx;
  for (const RunReceiver& r : setup.receivers)
    rx.MaxChannels = std::max(rx.MaxChannels, r.NumChannels);
  const auto per_rx = static_cast<std::size_t>(rx.MaxChannels) * channel_values;
  rx.Channels.assign(setup.receivers.size() * per_rx, 0.0f);
  rx.ChannelReceivers = static_cast<int32_t>(setup.receivers.size());
  for (std::size_t k = 0; k < setup.receivers.size(); ++k) {
    const RunReceiver& r = setup.receivers[k];
    rx.RxDomain[k] = r.RxDomain;
    rx.RxType[k] = r.RxType;
    rx.RxOrientation[k] = r.RxOrientation;
    rx.RxArea[k] = r.RxArea;
    rx.RxOffsetX[k] = r.RxOffset[0];
    rx.RxOffsetY[k] = r.RxOffset[1];
    rx.RxOffsetZ[k] = r.RxOffset[2];
    rx.ErrorFloor[k] = r.ErrorFloor;
    rx.NumChannels[k] = r.NumChannels;
    std::copy(r.Channels.begin(), r.Channels.end(), rx.Channels.begin() + k * per_rx);
  }
  // The station tables keep their sizes; the stations' step sizes them for the run.
  rx.AllocatedMaxChannels = state.receivers.AllocatedMaxChannels;
  rx.AllocatedPairCount = state.receivers.AllocatedPairCount;
  state.receivers = std::move(rx);
  // The records no longer hold a control loaded from a database.
  db::drop_em_control_cache();
}

}  // namespace orvex::eminv
