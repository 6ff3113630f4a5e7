// Loading an EM inversion control with its transmitters and receivers.
#include "eminv_records_test_support.h"

#include "db/em_control_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

class EmControlLoader : public EmRecordsTest {};

TEST_F(EmControlLoader, PairsFollowTheCountAndStopWhenTheTextEnds) {
  struct Case {
    const char* text;
    int32_t pairs;
    std::vector<std::array<int32_t, 2>> expected;  // pairs 1 to 3
  };
  const Case cases[] = {
      {"1,1;1,2", 2, {{1, 1}, {1, 2}, {7, 8}}},
      {"1,1;1,2", 1, {{1, 1}, {5, 6}, {7, 8}}},
      // The text runs out after pair 2: pair 3 keeps what it held.
      {"1,1;1,2", 3, {{1, 1}, {1, 2}, {7, 8}}},
      // Blank, tab, comma, semicolon and apostrophe all part tokens.
      {"1 1\t1'2;1,1", 3, {{1, 1}, {1, 2}, {1, 1}}},
  };
  add_transmitter(1, 2);
  add_receiver(1, 4);
  add_receiver(2, 4);
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.pairs) + " pairs");
    ++id;
    add_control(id, "control " + std::to_string(id), 1, 2, c.pairs, c.text);
    state().control.TxRxPairs[1] = {5, 6};
    state().control.TxRxPairs[2] = {7, 8};
    ASSERT_EQ(load_control(id), 0);
    for (std::size_t p = 0; p < c.expected.size(); ++p)
      EXPECT_EQ(state().control.TxRxPairs[p], c.expected[p]) << "pair " << p + 1;
    EXPECT_EQ(state().control.NumberTxRxPairs, c.pairs);
  }
}

TEST_F(EmControlLoader, ControlFieldsAndTransmitterValuesAreRead) {
  add_control(4, "survey A", 1, 1, 1, "1,1", 12);
  add_transmitter(1, 3);
  add_receiver(1, 2, 0.75f);
  ASSERT_EQ(load_control(4), 0);
  const EMInversionControl& c = state().control;
  EXPECT_EQ(c.ControlName, "survey A");
  EXPECT_EQ(c.Iterations, 12);
  EXPECT_EQ(c.ModelID, 3);
  EXPECT_FLOAT_EQ(c.Smoothness, 0.25f);
  const EMTransmitterSet& t = state().transmitters;
  EXPECT_FLOAT_EQ(t.TxFrequency[0], 25);
  EXPECT_EQ(t.TxLoopType[0], 1);
  EXPECT_EQ(t.TxOrientation[0], 2);
  EXPECT_EQ(t.TxTurns[0], 6);
  EXPECT_FLOAT_EQ(t.TxStationOffsetZ[0], 3.5f);
  EXPECT_FLOAT_EQ(t.TxLoopAttitude[0][0], 4);
  EXPECT_FLOAT_EQ(t.TxLoopAttitude[0][1], 5);
  EXPECT_FLOAT_EQ(t.TxLoopSize[0][1], 100);
  const EMReceiverSet& r = state().receivers;
  EXPECT_EQ(r.RxOrientation[0], 3);
  EXPECT_FLOAT_EQ(r.RxOffsetY[0], -2);
  EXPECT_FLOAT_EQ(r.ErrorFloor[0], 0.75f);
}

TEST_F(EmControlLoader, WaveformsOfUnequalLengthAreZeroPadded) {
  add_control(1, "two loops", 2, 1, 2, "1,1;2,1");
  add_transmitter(1, 3);
  add_transmitter(2, 5);
  add_receiver(1, 2);
  ASSERT_EQ(load_control(1), 0);
  const EMTransmitterSet& t = state().transmitters;
  EXPECT_EQ(t.MaxNumWaveform, 5);
  ASSERT_EQ(t.Waveform.size(), 2u * 5u * 2u);
  // Transmitter 1 stores 10, 11, ...; transmitter 2 stores 20, 21, ...
  EXPECT_FLOAT_EQ(t.waveform(0, 0, 0), 10);
  EXPECT_FLOAT_EQ(t.waveform(0, 2, 1), 15);
  for (std::size_t s : {3u, 4u})
    for (std::size_t v : {0u, 1u}) EXPECT_EQ(t.waveform(0, s, v), 0.0f) << s << " " << v;
  EXPECT_FLOAT_EQ(t.waveform(1, 4, 1), 29);
}

TEST_F(EmControlLoader, ReceiversSizeTheChannelAndStationTables) {
  add_control(1, "two receivers", 1, 2, 2, "1,1;1,2");
  add_transmitter(1, 1);
  // Stored in the other order: receiver k is the row with ID k.
  add_receiver(2, 30, 0.2f);
  add_receiver(1, 20, 0.1f);
  ASSERT_EQ(load_control(1), 0);
  const EMReceiverSet& r = state().receivers;
  EXPECT_EQ(r.MaxChannels, 30);
  EXPECT_EQ(r.NumChannels[0], 20);
  EXPECT_EQ(r.NumChannels[1], 30);
  EXPECT_FLOAT_EQ(r.ErrorFloor[0], 0.1f);
  EXPECT_FLOAT_EQ(r.ErrorFloor[1], 0.2f);
  ASSERT_EQ(r.Channels.size(), 2u * 30u * 3u);
  EXPECT_FLOAT_EQ(r.channel(0, 19, 2), 1000 + 59);
  EXPECT_EQ(r.channel(0, 20, 0), 0.0f);
  EXPECT_FLOAT_EQ(r.channel(1, 29, 2), 2000 + 89);
  EXPECT_EQ(r.AllocatedMaxChannels, 30);
  EXPECT_EQ(r.AllocatedPairCount, 2);
  const EMStationData& d = state().station_data;
  EXPECT_EQ(d.pairs, 2);
  EXPECT_EQ(d.channels, 30);
  ASSERT_EQ(d.values.size(), 2u * 30u * 8u);
  for (float v : d.values) ASSERT_EQ(v, 0.0f);
}

TEST_F(EmControlLoader, ChannelTablesOfEqualSizeAreStillClearedOnTheNextLoad) {
  add_control(1, "first", 1, 2, 2, "1,1;1,2");
  add_control(2, "second", 1, 2, 2, "1,1;1,2");
  add_transmitter(1, 1);
  add_receiver(1, 20);
  add_receiver(2, 30);
  ASSERT_EQ(load_control(1), 0);
  state().station_data.at(1, 29, 4) = 55;
  // The receivers change between the two loads: the second now has 12 channels.
  db().Execute("UPDATE [EM Receivers] SET NumChannels = 30 WHERE ID = 1");
  db().Execute("UPDATE [EM Receivers] SET NumChannels = 12 WHERE ID = 2");
  db().Execute("UPDATE [EM Receivers] SET Channels = ? WHERE ID = 1",
               {Value(em_blob(em_series(90, 3000)))});
  ASSERT_EQ(load_control(2), 0);
  const EMReceiverSet& r = state().receivers;
  EXPECT_EQ(r.MaxChannels, 30);
  EXPECT_FLOAT_EQ(r.channel(1, 11, 2), 2000 + 35);
  for (std::size_t c = 12; c < 30; ++c)
    for (std::size_t v = 0; v < 3; ++v) ASSERT_EQ(r.channel(1, c, v), 0.0f) << c;
  EXPECT_EQ(state().station_data.at(1, 29, 4), 0.0f);
}

TEST_F(EmControlLoader, FirstTransmitterWithoutLoopSizeGetsTheDefault) {
  struct Case {
    const char* name;
    float first_x, first_y;
    float second_x, second_y;
    std::array<float, 2> first_expected;
    std::array<float, 2> second_expected;
  };
  const Case cases[] = {
      {"X size 0", 0, 120, 80, 80, {350, 350}, {80, 80}},
      {"X size 0.5", 0.5f, 0, 80, 80, {0.5f, 0}, {80, 80}},
      {"second transmitter without sizes", 90, 90, 0, 0, {90, 90}, {0, 0}},
  };
  add_receiver(1, 2);
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    db().Execute("DELETE FROM [EM Transmitters]");
    add_transmitter(1, 1, c.first_x, c.first_y);
    add_transmitter(2, 1, c.second_x, c.second_y);
    add_control(id, c.name, 2, 1, 2, "1,1;2,1");
    ASSERT_EQ(load_control(id), 0);
    EXPECT_EQ(state().transmitters.TxLoopSize[0], c.first_expected);
    EXPECT_EQ(state().transmitters.TxLoopSize[1], c.second_expected);
    const std::string row = " FROM [EM Transmitters] WHERE ID = ";
    EXPECT_FLOAT_EQ(stored_single("SELECT TxLoopSizeX" + row + "1"), c.first_expected[0]);
    EXPECT_FLOAT_EQ(stored_single("SELECT TxLoopSizeY" + row + "1"), c.first_expected[1]);
    EXPECT_FLOAT_EQ(stored_single("SELECT TxLoopSizeX" + row + "2"), c.second_expected[0]);
  }
}

TEST_F(EmControlLoader, MissingControlLeavesTheRecordsAlone) {
  add_control(1, "kept", 1, 1, 1, "1,1", 7);
  add_transmitter(1, 2);
  add_receiver(1, 2);
  ASSERT_EQ(load_control(1), 0);
  EXPECT_EQ(load_control(9), -1);
  EXPECT_EQ(state().control.ControlName, "kept");
  EXPECT_EQ(state().control.Iterations, 7);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(EmControlLoader, TheSameControlIsNotReadAgainButAnotherRowOfTheSameNameIs) {
  add_control(1, "run", 1, 1, 1, "1,1", 5);
  add_control(2, "run", 1, 1, 1, "1,1", 9);
  add_transmitter(1, 2);
  add_receiver(1, 2);
  ASSERT_EQ(load_control(1), 0);
  db().Execute("UPDATE [Inversion Control] SET Iterations = 6 WHERE ID = 1");
  EXPECT_EQ(load_control(1), 0);
  EXPECT_EQ(state().control.Iterations, 5) << "a repeated call reads nothing";
  EXPECT_EQ(load_control(2), 0);
  EXPECT_EQ(state().control.Iterations, 9) << "the cache is keyed by ID, not by name";
  // A write to the EM tables drops the key: the edited row is read again.
  db::drop_em_control_cache();
  EXPECT_EQ(load_control(1), 0);
  EXPECT_EQ(state().control.Iterations, 6);
}

TEST_F(EmControlLoader, TheSameIdOfAnotherDatabaseIsReadAgain) {
  add_control(1, "run", 1, 1, 1, "1,1", 5);
  add_transmitter(1, 2);
  add_receiver(1, 2);
  ASSERT_EQ(load_control(1), 0);
  start_new_file();
  make_tables();
  open_em_tables();
  add_control(1, "run", 1, 1, 1, "1,1", 8);
  add_transmitter(1, 2);
  add_receiver(1, 2);
  ASSERT_EQ(load_control(1), 0);
  EXPECT_EQ(state().control.Iterations, 8);
}

TEST_F(EmControlLoader, AControlThatCannotBeLoadedWholeChangesNothing) {
  struct Case {
    const char* name;
    const char* pairs;
    int32_t transmitters;
    int32_t tx_stored_samples;    // of a 3-sample transmitter 1
    int32_t rx2_stored_channels;  // of a 4-channel receiver 2; -1: no row 2
    const char* message;
  };
  const Case cases[] = {
      {"missing transmitter row", "3,1;3,2", 1, 3, 4,
       "There is no row with ID 3 in [EM Transmitters]"},
      {"missing receiver row", "1,1;1,2", 1, 3, -1, "There is no row with ID 2 in [EM Receivers]"},
      {"short waveform", "1,1;1,2", 1, 2, 4,
       "The Waveform data of the row with ID 1 in [EM Transmitters] is shorter than its count "
       "requires"},
      {"short channels", "1,1;1,2", 1, 3, 3,
       "The Channels data of the row with ID 2 in [EM Receivers] is shorter than its count "
       "requires"},
      {"pair text not numbers", "1,a;1,2", 1, 3, 4,
       "The transmitter/receiver pairs of the inversion control with ID 2 are not a list of "
       "numbers"},
      {"pair cut in the middle", "1", 1, 3, 4,
       "The transmitter/receiver pairs of the inversion control with ID 2 are not a list of "
       "numbers"},
      {"no transmitters", "1,1;1,2", 0, 3, 4,
       "The inversion control with ID 2 has 0 transmitters; 1 to 4 are possible"},
      {"five transmitters", "1,1;1,2", 5, 3, 4,
       "The inversion control with ID 2 has 5 transmitters; 1 to 4 are possible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db::drop_em_control_cache();
    for (const char* table : {"Inversion Control", "EM Transmitters", "EM Receivers"})
      db().Execute(std::string("DELETE FROM [") + table + "]");
    add_control(1, "good", 1, 1, 1, "1,1", 4);
    add_control(2, "broken", c.transmitters, 2, 2, c.pairs, 11);
    add_transmitter(1, 3, 100, 100, c.tx_stored_samples);
    add_receiver(1, 4);
    if (c.rx2_stored_channels >= 0) add_receiver(2, 4, 0.5f, c.rx2_stored_channels);
    db().Execute("UPDATE [EM Transmitters] SET TxLoopSizeX = 0");
    // The good control stores its first transmitter's default loop size.
    const std::size_t shown = prompt_->texts().size();
    if (c.tx_stored_samples >= 3) {
      ASSERT_EQ(load_control(1), 0);
    } else {
      state().control.ControlName = "good";
      state().control.Iterations = 4;
    }
    const std::vector<float> waveform = state().transmitters.Waveform;
    db().Execute("UPDATE [EM Transmitters] SET TxLoopSizeX = 0");
    EXPECT_EQ(load_control(2), -1);
    ASSERT_EQ(prompt_->texts().size(), shown + 1);
    EXPECT_EQ(prompt_->texts().back(), c.message);
    EXPECT_EQ(state().control.ControlName, "good");
    EXPECT_EQ(state().control.Iterations, 4);
    EXPECT_EQ(state().transmitters.Waveform, waveform);
    // Nothing of the broken control was stored, not even the loop size.
    EXPECT_EQ(stored_single("SELECT TxLoopSizeX FROM [EM Transmitters] WHERE ID = 1"), 0.0f);
    // Not remembered as loaded: the next call tries again.
    EXPECT_FALSE(db::em_control_cached(survey().path, 2));
  }
}

}  // namespace
}  // namespace orvex::eminv::testing
