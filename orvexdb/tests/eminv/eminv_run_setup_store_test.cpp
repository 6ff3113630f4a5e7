// Storing the set-up of an EMLayer run folder: the rows of the EM tables with their
// binary columns, one window set per receiver, the stage a fault is met at, and the
// program-wide records left with the run's values.
#include "../support/recording_run_log.h"
#include "eminv_records_test_support.h"

#include "eminv/run_folder/run_setup.h"
#include "eminv/run_folder/run_import_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

class RunSetupStore : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    open_window_sets();
    std::filesystem::create_directories(folder());
    setup.line_label = "L1200";
    setup.description = "Run1";
    setup.control.Iterations = 12;
    setup.control.Smoothness = 0.25f;
    setup.control.NumberTx = 1;
    setup.control.NumberRx = 2;
    setup.control.NumberTxRxPairs = 2;
    setup.control.TxRxPairs[0] = {1, 1};
    setup.control.TxRxPairs[1] = {1, 2};
    write_run_file("emlayer.mod", {"model", "2", "rho p4 thick", "-100 1 -20", "300 2"});
    write_run_file("emlayer.Tx1", {"tx", "3", "t a", "0 0", "1 1", "2 0", "f", "30", "type", "2",
                                   "orientation", "3", "size", "200 100", "turns", "1"});
    write_receiver(1, {0.5f, 1.5f});
    write_receiver(2, {0.5f, 1.5f});
  }
  void open_window_sets() {
    db::open_table_recordset(survey(), survey().time_windows,
                             "SELECT * FROM [Output Time Windows]");
  }
  // A new survey database with every table, as each import makes one.
  void fresh_database() {
    start_new_file();
    make_tables();
    open_em_tables();
    open_window_sets();
  }
  std::filesystem::path folder() const { return std::filesystem::path(path("Run1")); }
  void write_run_file(const std::string& name, const std::vector<std::string>& lines) {
    write_file("Run1/" + name, run_file_text(lines));
  }
  void write_receiver(int n, const std::vector<float>& times) {
    std::vector<std::string> lines = {"domain",      "1",
                                      "type",        "1",
                                      "orientation", "3",
                                      "area",        "1",
                                      "offsets",     "0 0 0",
                                      "floor",       "0.1",
                                      "channels",    std::to_string(times.size()),
                                      "t w u"};
    for (float t : times) lines.push_back(std::to_string(t) + " 1 1");
    write_run_file("emlayer.Rx" + std::to_string(n), lines);
  }
  std::size_t blob_size(const std::string& sql) {
    auto rs = db().OpenRecordset(sql);
    return rs.Fields(0).value().as_bytes().size();
  }
  std::vector<std::string> window_names() {
    std::vector<std::string> names;
    auto rs = db().OpenRecordset("SELECT Name FROM [Output Time Windows] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.Fields(0).value().as_text());
    return names;
  }
  RunSetup setup;
  int32_t stage = 0;
};

TEST_F(RunSetupStore, RowsHoldTheRunsValuesAndTheirBinaryColumns) {
  store_run_setup(folder(), setup, stage);
  EXPECT_EQ(stage, 9);
  auto control = db().OpenRecordset("SELECT * FROM [Inversion Control]");
  ASSERT_FALSE(control.IsEOF());
  EXPECT_EQ(control.Fields("ID").value().as_long(), 1);
  EXPECT_EQ(control.Fields("Name").value().as_text(), "L1200_Run1");
  EXPECT_EQ(control.Fields("ModelID").value().as_long(), 1);
  EXPECT_EQ(control.Fields("Iterations").value().as_long(), 12);
  EXPECT_FLOAT_EQ(control.Fields("Smoothness").value().as_single(), 0.25f);
  EXPECT_EQ(control.Fields("TxRxPairs").value().as_text(), "1,1;1,2");
  EXPECT_EQ(stored_single("SELECT NumLayers FROM [Initial Inversion Models] WHERE Name = 'Run1'"),
            2);
  EXPECT_EQ(blob_size("SELECT LayerDefs FROM [Initial Inversion Models]"), 2u * 32);
  EXPECT_EQ(blob_size("SELECT Waveform FROM [EM Transmitters] WHERE ID = 1"), 3u * 8);
  EXPECT_EQ(stored_single("SELECT TxLoopSizeY FROM [EM Transmitters] WHERE ID = 1"), 100);
  EXPECT_EQ(blob_size("SELECT Channels FROM [EM Receivers] WHERE ID = 2"), 2u * 12);
  EXPECT_EQ(row_count("EM Receivers"), 2);

  // The stored rows load back as the records the run left.
  const LayerModel start = state().layer_model;
  EXPECT_EQ(start.LayerDefs, (std::vector<float>{0, 20, 100, 1, 0, 0, -1, -1,  //
                                                 20, 0, 300, 2, 0, 0, 1, 0}));
  const EMReceiverSet left = state().receivers;
  state() = EmInversionState{};
  ASSERT_EQ(load_control(1), 0);
  EXPECT_EQ(state().control.ControlName, "L1200_Run1");
  EXPECT_EQ(state().control.TxRxPairs[1], (std::array<int32_t, 2>{1, 2}));
  EXPECT_EQ(state().transmitters.TxLoopSize[0], (std::array<float, 2>{200, 100}));
  EXPECT_FLOAT_EQ(state().transmitters.waveform(0, 1, 0), 1.0f);
  EXPECT_EQ(state().receivers.Channels, left.Channels);
  std::string model_name;
  int32_t status = 0;
  read_initial_model(1, model_name, status);
  EXPECT_EQ(model_name, "Run1");
  EXPECT_EQ(state().layer_model.LayerDefs, start.LayerDefs);
}

TEST_F(RunSetupStore, ReceiversShareAWindowSetOnlyWhenTheirWindowsAgree) {
  struct Case {
    const char* name;
    std::vector<float> second_times;
    std::vector<std::string> names;
    bool shared;
  };
  const Case cases[] = {
      {"same windows", {0.5f, 1.5f}, {"TEM windows for L1200_Z"}, true},
      {"other windows",
       {0.5f, 3.5f},
       {"TEM windows for L1200_Z", "TEM windows for L1200_Z Rx2"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_database();
    write_receiver(2, c.second_times);
    store_run_setup(folder(), setup, stage);
    EXPECT_EQ(window_names(), c.names);
    ASSERT_EQ(setup.window_set_ids.size(), 2u);
    EXPECT_EQ(setup.window_set_ids[0] == setup.window_set_ids[1], c.shared);
  }
  // A label long enough to fill the name keeps the receiver number.
  setup.line_label = "L12345678901234567890";
  fresh_database();
  store_run_setup(folder(), setup, stage);
  EXPECT_EQ(window_names().back(), "TEM windows for L12345678901 Rx2");
}

TEST_F(RunSetupStore, AFaultNamesItsStageAndKeepsTheRowsAlreadyAdded) {
  struct Case {
    const char* name;
    const char* remove;
    int32_t stage;
    long models, transmitters, receivers;
  };
  const Case cases[] = {
      {"no start model", "emlayer.mod", 6, 0, 0, 0},
      {"no transmitter file", "emlayer.Tx1", 8, 1, 0, 0},
      {"no second receiver file", "emlayer.Rx2", 9, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_database();
    const std::string kept = read_file("Run1/" + std::string(c.remove));
    std::filesystem::remove(folder() / c.remove);
    EXPECT_THROW(store_run_setup(folder(), setup, stage), RunFileError);
    EXPECT_EQ(stage, c.stage);
    EXPECT_EQ(row_count("Inversion Control"), 1);
    EXPECT_EQ(row_count("Initial Inversion Models"), c.models);
    EXPECT_EQ(row_count("EM Transmitters"), c.transmitters);
    EXPECT_EQ(row_count("EM Receivers"), c.receivers);
    write_file("Run1/" + std::string(c.remove), kept);
  }
}

}  // namespace
}  // namespace orvex::eminv::testing
