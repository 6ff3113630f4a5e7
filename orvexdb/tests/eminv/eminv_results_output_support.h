// A survey database with one EM control (one transmitter, one receiver of two
// channels, one pair), its initial model and stored station results of a line, and the
// output definitions pointing into the scratch folder.
#pragma once

#include "eminv_records_test_support.h"

#include "eminv/results/em_results_output.h"
#include "view/view_state.h"

#include "support/file_bytes.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::eminv::testing {

struct EmOutputRow {
  double station = 0;
  double dtm = 100, heliz = 30, east = 1000, north = 5000;
  float misfit = 0.001f;
  int32_t iterations = 3;
  // Depth to top, thickness, resistivity.
  std::vector<std::array<float, 3>> layers{{0, 10, 100}, {10, 20, 50}, {30, 0, 200}};
  std::string line = "L1";
  // Singles stored in LayerDefs, when not all of them.
  int32_t stored_layer_singles = -1;
};

class EmResultsOutputTest : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    add_control(1, "control", 1, 1, 1, "1,1");
    add_transmitter(1, 2);
    add_receiver(1, 2);
    add_model(3, "model", 2, 1.0f);
    EMOutputDefinitions& d = state().output_definitions;
    d.LineName = "L1";
    d.OutputFile = path("L1.xyz");
  }
  void store(const EmOutputRow& r) {
    std::vector<float> defs;
    for (const auto& l : r.layers)
      for (float v : {l[0], l[1], l[2], 1.0f, 1.0f, 1000.0f, 1.0f, 1.0f}) defs.push_back(v);
    if (r.stored_layer_singles >= 0) defs.resize(static_cast<std::size_t>(r.stored_layer_singles));
    std::vector<float> channels(16);
    for (std::size_t k = 0; k < channels.size(); ++k)
      channels[k] = 0.5f * static_cast<float>(k + 1);
    const kestrine::dao::Bytes num_channels = em_counts_blob({2});
    db().Execute(
        "INSERT INTO [Station Inversions] (Line, Station, East, North, DTM, HeliZ, ControlID, "
        "InitialModelID, NumComponents, TxStationConfig, RxStationConfig, NumIterations, Misfit, "
        "TotalTime, IterationDefs, NumLayers, LayerDefs, MaxChannels, NumChannels, Channels) "
        "VALUES (?, ?, ?, ?, ?, ?, 1, 3, 1, ?, ?, ?, ?, 1.5, ?, ?, ?, 2, ?, ?)",
        {Value(r.line), Value(r.station), Value(r.east), Value(r.north), Value(r.dtm),
         Value(r.heliz), Value(em_blob(em_series(8, 1.0f))), Value(em_blob({0.5f, 0.25f, 12.5f})),
         Value(r.iterations), Value(r.misfit),
         Value(em_blob(em_series(static_cast<std::size_t>(r.iterations) * 5, 0.1f))),
         Value(static_cast<int32_t>(r.layers.size())), Value(em_blob(defs)), Value(num_channels),
         Value(em_blob(channels))});
  }
  // Lines of a written file, without their CR LF ends.
  std::vector<std::string> file_lines(const std::string& name) const {
    std::string rest;
    std::vector<std::string> lines =
        kestrine::testing::crlf_lines(kestrine::testing::file_bytes(path(name)), &rest);
    EXPECT_EQ(rest, "") << name << ": every line ends in CR LF";
    return lines;
  }
  bool output(const std::vector<double>& stations) {
    return write_emlayer_results(stations, nullptr);
  }
};

}  // namespace orvex::eminv::testing
