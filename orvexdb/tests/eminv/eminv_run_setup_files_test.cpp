// Reading the set-up files of an EMLayer run folder: the control file with its line
// label, the start model, the transmitter and receiver files and a receiver's windows.
#include "../support/recording_run_log.h"

#include "eminv/run_folder/control_file.h"
#include "eminv/run_folder/model_file.h"
#include "eminv/run_folder/receiver_file.h"
#include "eminv/run_folder/receiver_window_set.h"
#include "eminv/run_folder/run_line_label.h"
#include "eminv/run_folder/transmitter_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

template <class Read>
auto read_run_file_text(const std::string& text, Read read) {
  std::istringstream in(text);
  RunFileLines file(in, "test file");
  return read(file);
}

std::vector<std::string> setup_control_lines() {
  return {"survey_L1200.inv",
          "Number of iterations",
          "10",
          "Smoothness constraint",
          "0.5",
          "Number of Tx",
          "1",
          "Number of Rx",
          "2",
          "Number of Tx/Rx Pairs",
          "2",
          "Tx Rx",
          "1 1",
          " 1, 2 "};
}

std::optional<EMInversionControl> read_setup_control(const std::vector<std::string>& lines,
                                                     std::string& label, RecordingRunLog& log) {
  return read_run_file_text(run_file_text(lines), [&](RunFileLines& file) {
    return read_control_file(file, label, log);
  });
}

TEST(RunSetupLineLabel, TakenFromTheTitleAndRefusedWhenItCannotNameTheDatabase) {
  struct Case {
    const char* title;
    const char* label;
    bool valid;
  };
  const Case cases[] = {
      {"survey_L1200.inv", "L1200", true}, {"L100", "L100", true},      {"a_b.c.d", "b.c", true},
      {"  run_L7.ctl  ", "L7", true},      {"../x.inv", "../x", false}, {"survey_..", ".", false},
      {"x_a\\b.inv", "a\\b", false},       {"run_.inv", "", false},     {"L\t1.inv", "L\t1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(line_label_from_title(c.title), c.label);
    const auto refusal = line_label_refusal(line_label_from_title(c.title));
    EXPECT_EQ(!refusal, c.valid);
    if (refusal) {
      EXPECT_EQ(*refusal, "The line label is not valid: " + std::string(c.label));
    }
  }
}

TEST(RunSetupControlFile, ValuesPairsAndTheLabel) {
  RecordingRunLog log;
  std::string label;
  const auto control = read_setup_control(setup_control_lines(), label, log);
  ASSERT_TRUE(control);
  EXPECT_EQ(label, "L1200");
  EXPECT_EQ(control->Iterations, 10);
  EXPECT_FLOAT_EQ(control->Smoothness, 0.5f);
  EXPECT_EQ(control->NumberTx, 1);
  EXPECT_EQ(control->NumberRx, 2);
  EXPECT_EQ(control->NumberTxRxPairs, 2);
  EXPECT_EQ(tx_rx_pairs_text(*control), "1,1;1,2");
  EXPECT_TRUE(log.log.empty());

  // A label given by the caller is kept; the title is single-byte text.
  std::vector<std::string> lines = setup_control_lines();
  lines[0] = "survey_L\xe9.inv";
  label.clear();
  ASSERT_TRUE(read_setup_control(lines, label, log));
  EXPECT_EQ(label, "L\xc3\xa9");
  label = "L55";
  ASSERT_TRUE(read_setup_control(setup_control_lines(), label, log));
  EXPECT_EQ(label, "L55");
}

TEST(RunSetupControlFile, WholeValuesGoToTheEvenNeighbour) {
  std::vector<std::string> lines = setup_control_lines();
  lines[2] = "2.5";  // iterations
  lines[6] = "1.5";  // transmitters
  lines[8] = "2.5";  // receivers
  lines[12] = "2.5 1.5";
  lines[13] = "1.49'2.5";  // the apostrophe parts fields as a blank does
  RecordingRunLog log;
  std::string label;
  const auto control = read_setup_control(lines, label, log);
  ASSERT_TRUE(control);
  EXPECT_EQ(control->Iterations, 2);
  EXPECT_EQ(control->NumberTx, 2);
  EXPECT_EQ(control->NumberRx, 2);
  EXPECT_EQ(tx_rx_pairs_text(*control), "2,2;1,2");
}

TEST(RunSetupControlFile, MessagesThatEndTheImport) {
  struct Case {
    const char* name;
    std::size_t keep_lines;  // 0: all
    std::vector<std::pair<std::size_t, std::string>> changes;
    const char* message;
  };
  const std::string format = "The control file format is not correct. Expecting: ";
  const std::string counts = "The number of transmitter/receivers is not valid";
  const Case cases[] = {
      {"ends before line 2", 1, {}, "Number of iterations"},
      {"ends before line 4", 3, {}, "Smoothness constraint"},
      {"ends before line 6", 5, {}, "Number of Tx"},
      {"ends before line 8", 7, {}, "Number of Rx"},
      {"ends before line 10", 9, {}, "Number of Tx/Rx Pairs"},
      {"no receivers", 0, {{8, "0"}}, ""},
      {"no pairs", 12, {{10, "0"}}, ""},
      {"a pair names transmitter 3 of 1", 0, {{13, "3 2"}}, ""},
      {"a pair names receiver 0", 0, {{12, "1 0"}}, ""},
      {"a pair names receiver 3 of 2", 0, {{13, "1 3"}}, ""},
      {"a label out of the folder", 0, {{0, "../x.inv"}}, "label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = setup_control_lines();
    for (const auto& [index, text] : c.changes) lines[index] = text;
    if (c.keep_lines) lines.resize(c.keep_lines);
    RecordingRunLog log;
    std::string label;
    EXPECT_FALSE(read_setup_control(lines, label, log));
    const std::string expected = std::string(c.message) == "label"
                                     ? "The line label is not valid: ../x"
                                 : *c.message ? format + c.message
                                              : counts;
    EXPECT_EQ(log.log, std::vector<std::string>{expected});
    EXPECT_EQ(log.shown, std::vector<std::string>{expected});
  }
}

TEST(RunSetupControlFile, FaultsRaisedForTheStageReport) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  std::vector<std::string> five = setup_control_lines();
  five[6] = "4";
  five[8] = "4";
  five[10] = "5";
  five.resize(12);
  for (int i = 0; i < 5; ++i) five.push_back("1 1");
  std::vector<std::string> ends_in_value = setup_control_lines();
  ends_in_value.resize(10);
  std::vector<std::string> ends_in_pairs = setup_control_lines();
  ends_in_pairs.resize(13);
  std::vector<std::string> five_tx = setup_control_lines();
  five_tx[6] = "5";
  std::vector<std::string> overflow = setup_control_lines();
  overflow[2] = "3e10";
  const Case cases[] = {{"a fifth pair line", five},
                        {"the file ends at a value line", ends_in_value},
                        {"the file ends before its pairs", ends_in_pairs},
                        {"five transmitters", five_tx},
                        {"iterations beyond 32 bits", overflow},
                        {"an empty file", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingRunLog log;
    std::string label;
    EXPECT_THROW(read_setup_control(c.lines, label, log), RunFileError);
    EXPECT_TRUE(log.log.empty());
  }
}

TEST(RunSetupModelFile, LayerValuesBoundsFlagsAndDepths) {
  const LayerModel bounded =
      read_run_file_text(run_file_text({"model", "3", "rho  res_min  res_max  p4  thick",
                                        "-100, 10, 1000, 1, -20", "50 1 2 3 30.5", "200 5 6 7"}),
                         read_model_file);
  ASSERT_EQ(bounded.NumLayers, 3);
  const std::vector<float> expected = {0,     20,    100, 1, 10, 1000, -1, -1,  // fixed values
                                       20,    30.5f, 50,  3, 1,  2,    1,  1,   //
                                       50.5f, 0,     200, 7, 5,  6,    1,  0};  // last layer
  EXPECT_EQ(bounded.LayerDefs, expected);

  const LayerModel plain = read_run_file_text(
      run_file_text({"model", "2", "Res_Max rho p4 thick", "10 2 5", "20 4 9"}), read_model_file);
  // "Res_Max" is not RES_MIN: no bounds, the second field is the fourth value.
  EXPECT_EQ(plain.LayerDefs,
            (std::vector<float>{0, 5, 10, 2, 0, 0, 1, 1, 5, 0, 20, 4, 0, 0, 1, 0}));
}

TEST(RunSetupModelFile, CountsOutOfRangeAndShortFilesAreFaults) {
  const std::vector<std::vector<std::string>> files = {
      {"model", "0", "header"},
      {"model", "257", "header", "1 1 1"},
      {"model", "-1", "header"},
      {"model", "256", "header", "1 1 1"},  // the table is never sized from the count
      {"model", "2"},
  };
  for (const auto& lines : files)
    EXPECT_THROW(read_run_file_text(run_file_text(lines), read_model_file), RunFileError)
        << lines[1];
}

std::vector<std::string> setup_transmitter_lines(const char* loop_type) {
  return {"transmitter", "2",         "time amplitude", "0.1 1",   "0.2, 0.5",
          "Frequency",   "25",        "Loop type",      loop_type, "Orientation",
          "3",           "Loop size", "100 50",         "Turns",   "2"};
}

TEST(RunSetupTransmitterFile, LoopSizeWaveformAndTheOptionalOffsets) {
  struct Case {
    const char* name;
    const char* loop_type;
    std::vector<std::string> tail;
    float size_y;
    std::array<float, 5> offsets;  // X, Y, Z, pitch, roll
  };
  const Case cases[] = {
      {"loop type 1, no offset line", "1", {}, 100, {}},
      {"loop type 2, a line without the word", "2", {"offsets", "1 2 3"}, 50, {}},
      {"an offset block",
       "1",
       {"Tx Offset X Y Z", "1.5 2 -3", "attitude", "4 5"},
       100,
       {1.5f, 2, -3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = setup_transmitter_lines(c.loop_type);
    lines.insert(lines.end(), c.tail.begin(), c.tail.end());
    const RunTransmitter tx = read_run_file_text(run_file_text(lines), read_transmitter_file);
    EXPECT_EQ(tx.NumWaveform, 2);
    EXPECT_EQ(tx.Waveform, (std::vector<float>{0.1f, 1, 0.2f, 0.5f}));
    EXPECT_FLOAT_EQ(tx.TxFrequency, 25);
    EXPECT_EQ(tx.TxOrientation, 3);
    EXPECT_EQ(tx.TxTurns, 2);
    EXPECT_FLOAT_EQ(tx.TxLoopSizeX, 100);
    EXPECT_FLOAT_EQ(tx.TxLoopSizeY, c.size_y);
    EXPECT_EQ((std::array<float, 5>{tx.TxStationOffset[0], tx.TxStationOffset[1],
                                    tx.TxStationOffset[2], tx.TxLoopPitch, tx.TxLoopRoll}),
              c.offsets);
  }
  std::vector<std::string> negative = setup_transmitter_lines("1");
  negative[1] = "-1";
  std::vector<std::string> short_block = setup_transmitter_lines("1");
  short_block.insert(short_block.end(), {"Offset", "1 2 3"});
  std::vector<std::string> short_file = setup_transmitter_lines("1");
  short_file.resize(12);
  for (const auto& lines : {negative, short_block, short_file})
    EXPECT_THROW(read_run_file_text(run_file_text(lines), read_transmitter_file), RunFileError);
}

std::vector<std::string> setup_receiver_lines(int channels, const char* orientation = "3") {
  std::vector<std::string> lines = {"domain",      "1",
                                    "type",        "2",
                                    "orientation", orientation,
                                    "area",        "100",
                                    "offsets",     "1 -2 3.5",
                                    "error floor", "0.05",
                                    "channels",    std::to_string(channels),
                                    "t w u"};
  for (int c = 1; c <= channels; ++c)
    lines.push_back(std::to_string(c) + ".5 " + std::to_string(c) + " 1");
  return lines;
}

TEST(RunSetupReceiverFile, ValuesChannelsAndLimits) {
  const RunReceiver rx =
      read_run_file_text(run_file_text(setup_receiver_lines(2)), read_receiver_file);
  EXPECT_EQ(rx.RxDomain, 1);
  EXPECT_EQ(rx.RxType, 2);
  EXPECT_EQ(rx.RxOrientation, 3);
  EXPECT_FLOAT_EQ(rx.RxArea, 100);
  EXPECT_EQ(rx.RxOffset, (std::array<float, 3>{1, -2, 3.5f}));
  EXPECT_FLOAT_EQ(rx.ErrorFloor, 0.05f);
  EXPECT_EQ(rx.NumChannels, 2);
  EXPECT_EQ(rx.Channels, (std::vector<float>{1.5f, 1, 1, 2.5f, 2, 1}));

  EXPECT_EQ(
      read_run_file_text(run_file_text(setup_receiver_lines(60)), read_receiver_file).NumChannels,
      60);
  std::vector<std::string> short_file = setup_receiver_lines(3);
  short_file.pop_back();
  for (const auto& lines : {setup_receiver_lines(61), short_file})
    EXPECT_THROW(read_run_file_text(run_file_text(lines), read_receiver_file), RunFileError);
}

TEST(RunSetupReceiverWindows, NameComponentAndMxWindows) {
  struct Case {
    int channels;
    const char* orientation;
    const char* label;
    const char* name;
    float mx_start;
    float mx_end;
  };
  const Case cases[] = {
      {6, "3", "L1200", "TEM windows for L1200_Z", 2.5f, 4.5f},  // windows 1.5 -> 2, 4.5 -> 4
      {2, "1", "L1200", "TEM windows for L1200_X", 0, 2.5f},     // window 0 gives 0
      {1, "2", "L1", "TEM windows for L1_Y", 0, 1.5f},
      {4, "7", "L1234567890123456789", "TEM windows for L123456789012345", 1.5f, 3.5f},
      {4, "3", "L\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "TEM windows for L\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9_Z", 1.5f,
       3.5f},  // 27 characters in 35 bytes: not cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunReceiver rx = read_run_file_text(
        run_file_text(setup_receiver_lines(c.channels, c.orientation)), read_receiver_file);
    const processing::TimeWindowSet set = receiver_window_set(c.label, rx);
    EXPECT_EQ(set.Name, c.name);
    EXPECT_EQ(set.NumWindows, c.channels);
    EXPECT_FLOAT_EQ(set.FirstDelay, 0);
    EXPECT_FLOAT_EQ(set.MxStart, c.mx_start);
    EXPECT_FLOAT_EQ(set.MxEnd, c.mx_end);
    EXPECT_FLOAT_EQ(set.Windows.back(), c.channels + 0.5f);
    EXPECT_FLOAT_EQ(set.Widths.back(), static_cast<float>(c.channels));
  }
}

}  // namespace
}  // namespace orvex::eminv::testing
