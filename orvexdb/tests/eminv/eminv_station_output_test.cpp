// Reading a station's "emlayer.out": iterations, elapsed time, the final layers and the
// modelled channel values of each pair; files that end early or are malformed are
// reported once and leave the station without an inversion result.
#include "../support/recording_run_log.h"
#include "../support/util_test_support.h"

#include "eminv/em_inversion_state.h"
#include "eminv/run_folder/station_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

constexpr float kUnsetValue = -1.0e32f;
const std::string kInvalidS1 = "The inversion output file is invalid for station S1";

// Two pairs (1,1) and (1,2); receiver 1 has 2 channels, receiver 2 has 3; a start model
// of two layers.
void prepare_station_output_state() {
  EmInversionState& state = em_inversion_state();
  state = EmInversionState{};
  state.control.NumberTx = 1;
  state.control.NumberRx = 2;
  state.control.NumberTxRxPairs = 2;
  state.control.TxRxPairs[0] = {1, 1};
  state.control.TxRxPairs[1] = {1, 2};
  state.receivers.NumChannels[0] = 2;
  state.receivers.NumChannels[1] = 3;
  allocate_channel_tables(state.receivers, state.station_data, 2, 2, 3);
  for (float& v : state.station_data.values) v = kUnsetValue;
  state.layer_model.NumLayers = 2;
  state.layer_model.LayerDefs = {0,  15, 90, 1, 10, 1000, 1,  -1,  //
                                 15, 25, 40, 2, 20, 2000, -1, 1};
  state.station_result.iteration_count = 99;
}

std::vector<std::string> station_output_lines() {
  return {"EMLAYER run",
          "Iteration table follows",
          " Iter  Misfit   Lambda  Step  Phi  Rough",
          "   1   10.5",
          "   2   8.0   1   2   3   4",
          "   3   6.25  5   6   7   8   extra",
          "   ",
          "summary",
          "more",
          "and more",
          "  Elapsed time (s):  12.5 ",
          "final is not FINAL",
          "FINAL MODEL",
          "h1",
          "h2",
          "h3",
          "Layer  Res  Thick",
          "  1  100.0  20.0",
          "  -",
          "  2  50.0",
          "  -",
          "  3  200",
          "",
          "trailer",
          "FINAL FIT",
          "a",
          "b",
          "txrx is not the mark",
          " TxRx pair: 2",
          " 1 0.1 5.5 0.2 1",
          " 2 0.2 6.5 0.3 0",
          " 3 0.3 7.5",
          "",
          " TxRx pair:  1",
          " 1 0.1 1.5 9 2",
          " 2 0.2 2.5 x y"};
}

int32_t read_output_lines(const std::vector<std::string>& lines, RecordingRunLog& log) {
  std::istringstream in(run_file_text(lines, "\n"));
  RunFileLines file(in, "emlayer.out");
  return read_inversion_output(file, "S1", log);
}

TEST(StationOutput, IterationsTimeLayersAndPairsOfAWholeFile) {
  prepare_station_output_state();
  RecordingRunLog log;
  EXPECT_EQ(read_output_lines(station_output_lines(), log), 0);
  EXPECT_TRUE(log.log.empty());
  const EmInversionState& state = em_inversion_state();
  const EMStationResult& result = state.station_result;
  EXPECT_EQ(result.iteration_count, 3);
  ASSERT_EQ(result.iterations.size(), 3u);
  using Iteration = std::array<float, iteration_values>;
  EXPECT_EQ(result.iterations[0], (Iteration{10.5f, 0, 0, 0, 0}));
  EXPECT_EQ(result.iterations[2], (Iteration{6.25f, 5, 6, 7, 8}));
  EXPECT_FLOAT_EQ(result.run_time, 12.5f);

  // Layer 2 gives no thickness: it and values 4 to 8 come from the start model's layer 2;
  // layer 3 lies beyond the start model.
  using Layer = std::array<float, layer_values>;
  ASSERT_EQ(result.layer_count, 3);
  EXPECT_EQ(result.layers[0], (Layer{0, 20, 100, 1, 10, 1000, 1, -1}));
  EXPECT_EQ(result.layers[1], (Layer{20, 25, 50, 2, 20, 2000, -1, 1}));
  EXPECT_EQ(result.layers[2], (Layer{45, 0, 200, 0, 0, 0, 1, 1}));

  // Values 6 to 8 of each channel go to the pair the section names.
  EMStationData data = state.station_data;
  struct Channel {
    std::size_t pair, channel;
    float modelled, misfit, flag;
  };
  const Channel channels[] = {{1, 0, 5.5f, 0.2f, 1},
                              {1, 1, 6.5f, 0.3f, 0},
                              {1, 2, 7.5f, kUnsetValue, kUnsetValue},
                              {0, 0, 1.5f, 9, 2},
                              {0, 1, 2.5f, kUnsetValue, kUnsetValue},
                              {0, 2, kUnsetValue, kUnsetValue, kUnsetValue}};
  for (const Channel& c : channels) {
    SCOPED_TRACE(std::to_string(c.pair) + "/" + std::to_string(c.channel));
    EXPECT_EQ(data.at(c.pair, c.channel, 5), c.modelled);
    EXPECT_EQ(data.at(c.pair, c.channel, 6), c.misfit);
    EXPECT_EQ(data.at(c.pair, c.channel, 7), c.flag);
  }
}

TEST(StationOutput, MalformedFilesAreReportedOnceAndLeaveNoIterations) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> changes;
    std::size_t keep_lines;  // 0: all
    int32_t layers;
  };
  const Case cases[] = {
      {"no Iter line", {{2, "Iter misfit"}}, 0, 0},
      {"the header in another letter case", {{2, " ITER misfit"}}, 0, 0},
      {"a first iteration field that is no number", {{3, "   a   10.5"}}, 0, 0},
      {"an iteration line of five fields", {{4, "   2   8.0   1   2   3"}}, 0, 0},
      {"an iteration line with a field that is no number",
       {{5, "   3   6.25  5   x   7   8"}},
       0,
       0},
      {"the file ends after the first iteration line", {}, 4, 0},
      {"the file ends inside the iteration table", {}, 6, 0},
      {"the file ends while looking for FINAL", {}, 12, 0},
      {"final in another letter case", {{12, "Final MODEL"}, {24, "final fit"}}, 0, 0},
      {"the file ends right after a layer line", {}, 20, 2},
      {"the file ends inside the layer table", {}, 21, 2},
      {"the file ends while looking for a pair", {}, 33, 3},
      {"a pair number outside 1 to 4", {{28, " TxRx pair: 5"}}, 0, 3},
      {"a pair the control does not define", {{28, " TxRx pair: 3"}}, 0, 3},
      {"a pair without a number", {{28, " TxRx pair"}}, 0, 3},
      {"the file ends inside a pair's channels", {}, 31, 3},
      {"a value beyond a Single", {{10, "  Elapsed time (s):  1e60"}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare_station_output_state();
    std::vector<std::string> lines = station_output_lines();
    for (const auto& [index, text] : c.changes) lines[index] = text;
    if (c.keep_lines) lines.resize(c.keep_lines);
    RecordingRunLog log;
    EXPECT_EQ(read_output_lines(lines, log), -1);
    EXPECT_EQ(log.log, std::vector<std::string>{kInvalidS1});
    EXPECT_EQ(log.progress, std::vector<std::string>{kInvalidS1});
    EXPECT_TRUE(log.shown.empty());
    EXPECT_EQ(em_inversion_state().station_result.iteration_count, 0);
    EXPECT_EQ(em_inversion_state().station_result.layer_count, c.layers);
  }
}

TEST(StationOutput, TablesHoldAtMost256IterationsAndLayers) {
  struct Case {
    const char* name;
    std::size_t at;  // the line the extra lines go before
    std::string repeated;
    int count;
    int32_t status;
  };
  const Case cases[] = {
      {"256 iterations", 4, "   2   8.0   1   2   3   4", 253, 0},
      {"257 iterations", 4, "   2   8.0   1   2   3   4", 254, -1},
      {"256 layers", 17, "  1  10  1\n  -", 253, 0},
      {"257 layers", 17, "  1  10  1\n  -", 254, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare_station_output_state();
    std::vector<std::string> lines = station_output_lines();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(c.at),
                 static_cast<std::size_t>(c.count), c.repeated);
    RecordingRunLog log;
    EXPECT_EQ(read_output_lines(lines, log), c.status);
    EXPECT_LE(em_inversion_state().station_result.iterations.size(), 256u);
    EXPECT_LE(em_inversion_state().station_result.layers.size(), 256u);
  }
}

TEST(StationOutput, PairNumbersGoToTheEvenNeighbour) {
  prepare_station_output_state();
  std::vector<std::string> lines = station_output_lines();
  lines[28] = " TxRx pair: 2.5";  // pair 2
  lines[33] = " TxRx pair: 0.5";  // pair 0: invalid
  RecordingRunLog log;
  EXPECT_EQ(read_output_lines(lines, log), -1);
  EXPECT_EQ(em_inversion_state().station_data.at(1, 0, 5), 5.5f);
}

TEST(StationOutput, GuardedLineReader) {
  prepare_station_output_state();
  std::istringstream in("only line\r\n");
  RunFileLines file(in, "emlayer.out");
  RecordingRunLog log;
  std::string line = "keep";
  int32_t ierr = 5;
  check_inv_input_file(file, log, "S1", line, ierr);
  EXPECT_EQ(line, "only line");
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(log.log.empty());
  line = "keep";
  check_inv_input_file(file, log, "S1", line, ierr);
  EXPECT_EQ(line, "keep");
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(em_inversion_state().station_result.iteration_count, 0);
  EXPECT_EQ(log.log, std::vector<std::string>{kInvalidS1});
  EXPECT_EQ(log.progress, std::vector<std::string>{kInvalidS1});
}

class StationOutputFolder : public util::testing::UtilTest {};

TEST_F(StationOutputFolder, EachStationStartsWithoutAResult) {
  prepare_station_output_state();
  EMStationResult& result = em_inversion_state().station_result;
  result.run_time = 7;
  result.layer_count = 4;
  result.layers.resize(4);
  result.iterations.resize(9);
  write_file("emlayer.out", "no result\r\n");
  RecordingRunLog log;
  EXPECT_EQ(read_station_output(dir_, "S1", log), -1);
  EXPECT_EQ(result.iteration_count, 0);
  EXPECT_EQ(result.run_time, 0.0f);
  EXPECT_EQ(result.layer_count, 0);
  EXPECT_TRUE(result.layers.empty());
  EXPECT_TRUE(result.iterations.empty());
  EXPECT_EQ(log.log, std::vector<std::string>{kInvalidS1});

  write_file("emlayer.out", run_file_text(station_output_lines(), "\n"));
  EXPECT_EQ(read_station_output(dir_, "S1", log), 0);
  EXPECT_EQ(result.iteration_count, 3);
  EXPECT_THROW(read_station_output(dir_ / "missing", "S1", log), RunFileError);
}

}  // namespace
}  // namespace orvex::eminv::testing
