// A survey database with the EM tables open, and helpers that store controls,
// transmitters, receivers and models with their binary columns.
#pragma once

#include "../support/survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "eminv/em_inversion_state.h"
#include "eminv/records/em_record_loaders.h"

#include <cstring>
#include <string>
#include <vector>

namespace orvex::eminv::testing {

using kestrine::dao::Value;

inline kestrine::dao::Bytes em_blob(const std::vector<float>& values) {
  kestrine::dao::Bytes bytes(values.size() * sizeof(float));
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// A binary column of 4-byte counts, as NumChannels holds one per pair.
inline kestrine::dao::Bytes em_counts_blob(const std::vector<int32_t>& counts) {
  kestrine::dao::Bytes bytes(counts.size() * sizeof(int32_t));
  if (!counts.empty()) std::memcpy(bytes.data(), counts.data(), bytes.size());
  return bytes;
}

// count values, the i-th (from 0) equal to base + i.
inline std::vector<float> em_series(std::size_t count, float base) {
  std::vector<float> v(count);
  for (std::size_t i = 0; i < count; ++i) v[i] = base + static_cast<float>(i);
  return v;
}

class EmRecordsTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    open_em_tables();
  }
  void open_em_tables() {
    list_file_tables();
    int32_t status = 0;
    db::open_db_inversion_tables(survey(), status);
    ASSERT_EQ(status, 0);
  }
  void add_control(int32_t id, const std::string& name, int32_t tx, int32_t rx, int32_t pairs,
                   const std::string& pair_text, int32_t iterations = 10) {
    db().Execute(
        "INSERT INTO [Inversion Control] (ID, Name, ModelID, Iterations, Smoothness, NumberTx, "
        "NumberRx, NumberTxRxPairs, TxRxPairs) VALUES (?, ?, 3, ?, 0.25, ?, ?, ?, ?)",
        {Value(id), Value(name), Value(iterations), Value(tx), Value(rx), Value(pairs),
         Value(pair_text)});
  }
  void add_transmitter(int32_t id, int32_t samples, float size_x = 100, float size_y = 100,
                       int32_t stored_samples = -1) {
    if (stored_samples < 0) stored_samples = samples;
    db().Execute(
        "INSERT INTO [EM Transmitters] (ID, NumWaveform, Waveform, TxFrequency, TxLoopType, "
        "TxOrientation, TxStationOffsetX, TxStationOffsetY, TxStationOffsetZ, TxLoopPitch, "
        "TxLoopRoll, TxLoopSizeX, TxLoopSizeY, TxTurns) VALUES (?, ?, ?, 25, 1, 2, 1.5, 2.5, "
        "3.5, 4, 5, ?, ?, 6)",
        {Value(id), Value(samples),
         Value(em_blob(em_series(static_cast<std::size_t>(stored_samples) * 2, 10.0f * id))),
         Value(size_x), Value(size_y)});
  }
  void add_receiver(int32_t id, int32_t channels, float error_floor = 0.5f,
                    int32_t stored_channels = -1) {
    if (stored_channels < 0) stored_channels = channels;
    db().Execute(
        "INSERT INTO [EM Receivers] (ID, RxDomain, RxType, RxOrientation, RxArea, RxOffsetX, "
        "RxOffsetY, RxOffsetZ, ErrorFloor, NumChannels, Channels) VALUES (?, 1, 2, 3, 100, "
        "-1, -2, -3, ?, ?, ?)",
        {Value(id), Value(error_floor), Value(channels),
         Value(em_blob(em_series(static_cast<std::size_t>(stored_channels) * 3, 1000.0f * id)))});
  }
  void add_model(int32_t id, const std::string& name, int32_t layers, float base,
                 int32_t stored_layers = -1) {
    if (stored_layers < 0) stored_layers = layers;
    db().Execute(
        "INSERT INTO [Initial Inversion Models] (ID, Name, NumLayers, LayerDefs) VALUES (?, ?, "
        "?, ?)",
        {Value(id), Value(name), Value(layers),
         Value(em_blob(em_series(static_cast<std::size_t>(stored_layers) * 8, base)))});
  }
  float stored_single(const std::string& sql) {
    auto rs = db().OpenRecordset(sql);
    return rs.Fields(0).value().as_single();
  }
  // Loads through the program-wide name, as every caller does.
  int32_t load_control(int32_t id) {
    int32_t status = 99;
    read_inversion_control(id, state().control.ControlName, status);
    return status;
  }
  static EmInversionState& state() { return em_inversion_state(); }
};

}  // namespace orvex::eminv::testing
