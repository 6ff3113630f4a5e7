// The decay engine: stored form, edit actions, failures and the single write of a row.
#include "../support/decay_test_support.h"

#include "processing/decay/decay_engine.h"
#include "processing/decay/em_coupling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvex::processing::testing {
namespace {

using kestrine::dao::Value;
namespace prompt = kestrine::prompt;

struct Results {
  float mx = 123, total = 456, first = 789;
};

class DecayEngineTest : public DecayTest {
 protected:
  Results run(int16_t action, kestrine::dao::Recordset& row, int16_t write_back = 0,
              int32_t em_mode = 0, float mx_start = 15, float mx_end = 25,
              int32_t output_count = 0) {
    Results r;
    process_reading_decay(action, row, em_mode, mx_start, mx_end, r.mx, r.total, r.first,
                          write_back, output_count, outputs_);
    return r;
  }
  DecayMatrix stored_decay(kestrine::dao::Recordset& row) {
    DecayMatrix m;
    EXPECT_TRUE(decode_decay(row.Fields("ReadingData").value().as_bytes(),
                             row.Fields("NumSamples").value().as_long(), m));
    return m;
  }
  kestrine::dao::Recordset windows_reading(const std::vector<float>& values) {
    std::vector<float> centres, widths;
    for (size_t i = 0; i < values.size(); ++i) {
      centres.push_back(15.0f + 10.0f * static_cast<float>(i));
      widths.push_back(10.0f);
    }
    return add_reading(reading_row([&](ReadingRow& r) {
      r.num_samples = static_cast<int32_t>(values.size());
      r.reading_data = encode_decay(window_decay(centres, widths, values));
      r.primary_voltage = 200;
    }));
  }
  DecayOutputs outputs_ = DecayOutputs::windows(8);
};

TEST_F(DecayEngineTest, StoredLayoutIsColumnAfterColumn) {
  DecayMatrix m = window_decay({15, 25}, {10, 10}, {7, 8});
  m.at(3, 2) = 3.5f;
  const kestrine::dao::Bytes blob = encode_decay(m);
  ASSERT_EQ(blob.size(), 48u);
  float v = 0;
  std::memcpy(&v, blob.data() + 4 * ((3 - 1) * 2 + (2 - 1)), 4);
  EXPECT_EQ(v, 3.5f);
  std::memcpy(&v, blob.data() + 4 * ((4 - 1) * 2 + 0), 4);
  EXPECT_EQ(v, 7.0f);
  EXPECT_EQ(encode_samples({1, 2, 3}).size(), 12u);
  DecayMatrix back;
  EXPECT_FALSE(decode_decay(kestrine::dao::Bytes(47), 2, back));
  EXPECT_FALSE(decode_decay(kestrine::dao::Bytes(52), 2, back));
  EXPECT_TRUE(decode_decay(blob, 2, back));
  EXPECT_TRUE(std::ranges::equal(back.stored_values(), m.stored_values()));
}

// One matrix takes decay after decay, as a walk's readings pass through it: each holds
// the blob it was given and nothing of the one before; a damaged blob leaves it as it was.
TEST_F(DecayEngineTest, OneMatrixTakesEachDecayWhole) {
  const DecayMatrix three = window_decay({15, 25, 35}, {10, 10, 10}, {7, 8, 9});
  const DecayMatrix two = window_decay({1, 2}, {3, 4}, {5, 6});
  const DecayMatrix four = window_decay({1, 2, 3, 4}, {1, 1, 1, 1}, {9, 8, 7, 6});
  DecayMatrix held;
  for (const DecayMatrix* m : {&three, &two, &four, &two}) {
    ASSERT_TRUE(decode_decay(encode_decay(*m), m->windows(), held));
    EXPECT_EQ(held.windows(), m->windows());
    EXPECT_TRUE(std::ranges::equal(held.stored_values(), m->stored_values()));
  }
  EXPECT_FALSE(decode_decay(encode_decay(three), 2, held));
  EXPECT_TRUE(std::ranges::equal(held.stored_values(), two.stored_values()));
}

// Readings processed one after another give each its own chargeability, whatever the
// longer decay before it held.
TEST_F(DecayEngineTest, EachReadingOfAWalkGivesItsOwnResults) {
  auto longer = windows_reading({40, 30, 20, 10});
  auto shorter = windows_reading({20, 10});
  const Results alone = run(1, shorter, -1, 0, 15, 25);
  (void)run(1, longer, -1, 0, 15, 45);
  const Results after = run(1, shorter, -1, 0, 15, 25);
  EXPECT_FLOAT_EQ(after.mx, alone.mx);
  EXPECT_FLOAT_EQ(after.total, alone.total);
  EXPECT_FLOAT_EQ(after.total, 15);
}

TEST_F(DecayEngineTest, ChargeabilityOverTheInterval) {
  auto row = windows_reading({20, 10, 5});
  Results r = run(1, row, -1, 0, 15, 25);
  EXPECT_FLOAT_EQ(r.mx, 15);
  EXPECT_FLOAT_EQ(r.total, (20 + 10 + 5) / 3.0f);
  EXPECT_FLOAT_EQ(r.first, 200 * 20 / 1000.0f);
  EXPECT_FLOAT_EQ(row.Fields("Mx").value().as_single(), 15);
  EXPECT_FLOAT_EQ(row.Fields("MxStart").value().as_single(), 15);
  EXPECT_FLOAT_EQ(row.Fields("MxEnd").value().as_single(), 25);
  EXPECT_FLOAT_EQ(run(1, row, 0, 0, 20, 30).mx, 10);
  // No interval: no Mx, the total all the same.
  r = run(1, row, 0, 0, 30, 30);
  EXPECT_EQ(r.mx, -9999);
  EXPECT_FLOAT_EQ(r.total, 35 / 3.0f);
  // No valid window: the engine writes -999 for the total (the reading's own
  // chargeability keeps its value there).
  auto missing = windows_reading({-1e32f, -9999, -99999});
  r = run(1, missing, 0, 0, 15, 25);
  EXPECT_EQ(r.mx, -9999);
  EXPECT_EQ(r.total, -999);
  EXPECT_EQ(r.first, -1e32f);  // an unset first window is passed on as it is
  // First secondary voltage 200 x 15 / 1000.
  auto second = windows_reading({15, 1});
  EXPECT_FLOAT_EQ(run(1, second).first, 3);
}

TEST_F(DecayEngineTest, OverlapCorrectionStartsFromImportedValues) {
  auto row = windows_reading({10, 8, 6});
  db_.Execute("UPDATE [Readings Data Table] SET DecayEdited = True");
  run(20, row);
  const DecayMatrix m = stored_decay(row);
  EXPECT_NEAR(m.at(4, 1), 10 - 0.14287f * 18 / 2, 1e-5);
  EXPECT_NEAR(m.at(4, 2), 8 - (0.14287f * 18 + 0.2f * 14) / 2, 1e-5);
  EXPECT_NEAR(m.at(4, 3), 6 - 0.2f * 14 / 2, 1e-5);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.at(5, i), m.at(4, i));
  EXPECT_EQ(m.at(6, 1), 10);
}

TEST_F(DecayEngineTest, FlipScaleClearAndMarkers) {
  auto row = windows_reading({10, -1e32f, -9999, -99999, 4});
  processing_state().decay_scale = -1;
  processing_state().decay_offset = 2;
  run(0, row);  // flip: no offset
  DecayMatrix m = stored_decay(row);
  EXPECT_EQ(m.at(4, 1), -10);
  EXPECT_EQ(m.at(5, 5), -4);
  EXPECT_EQ(m.at(6, 1), 10);
  run(5, row);  // scale: x -1 + 2
  m = stored_decay(row);
  EXPECT_EQ(m.at(4, 1), 12);
  // Markers stay markers under both.
  EXPECT_EQ(m.at(4, 2), -1e32f);
  EXPECT_EQ(m.at(4, 3), -9999);
  EXPECT_EQ(m.at(5, 4), -99999);
  EXPECT_TRUE(row.Fields("DecayEdited").value().as_bool());
  run(4, row);
  m = stored_decay(row);
  EXPECT_EQ(m.at(4, 1), 10);
  EXPECT_EQ(m.at(5, 5), 4);
  EXPECT_FALSE(row.Fields("DecayEdited").value().as_bool());
}

TEST_F(DecayEngineTest, ActionCodesWithoutEditsAndUnknownNegatives) {
  auto row = windows_reading({20, 10, 5});
  const kestrine::dao::Bytes before = row.Fields("ReadingData").value().as_bytes();
  for (int16_t code : {1, 9, 12, 19, 21, 23, -1, -7}) {
    const Results r = run(code, row, 0, 0, 15, 25);
    EXPECT_FLOAT_EQ(r.mx, 15) << code;
    EXPECT_EQ(row.Fields("ReadingData").value().as_bytes(), before) << code;
  }
}

TEST_F(DecayEngineTest, ShortDecayScalesStoredResults) {
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.num_samples = 1;
    r.mx = 5;
    r.total_chargeability = -9999;
  }));
  processing_state().decay_scale = -1;
  processing_state().decay_offset = 0;
  Results r = run(5, row, -1);
  EXPECT_EQ(r.mx, -5);
  EXPECT_EQ(r.total, -9999);  // a marker is not turned into a value
  EXPECT_EQ(row.Fields("Mx").value().as_single(), -5);
  EXPECT_EQ(r.first, 789);  // not reached
  // Other codes return the stored values; the blob (Null here) is never read.
  r = run(1, row, -1);
  EXPECT_EQ(r.mx, -5);
}

TEST_F(DecayEngineTest, TimeSeriesClearEditsAndFitBase) {
  std::vector<float> samples(70);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 6.0f + static_cast<float>(i);
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.samples_per_second = 1000;
    r.num_samples = 70;
    r.reading_data = encode_samples(samples);
    r.primary_voltage = 100;
  }));
  const Results untouched = run(4, row);
  EXPECT_EQ(untouched.mx, 123);
  EXPECT_EQ(untouched.total, 456);
  // 70 samples fit samples 2 and 3 (x = 1/2 and 1/3, values 7 and 8): a = 1, b = 5.
  run(22, row);
  std::vector<float> after;
  ASSERT_TRUE(decode_samples(row.Fields("ReadingData").value().as_bytes(), 70, after));
  EXPECT_NEAR(after[0], 1, 1e-4);
  EXPECT_NEAR(after[69], 70, 1e-4);

  std::vector<float> short_series(66, 1.0f);
  auto too_short = add_reading(reading_row([&](ReadingRow& r) {
    r.samples_per_second = 1000;
    r.num_samples = 66;
    r.reading_data = encode_samples(short_series);
  }));
  const Results failed = run(22, too_short);
  EXPECT_EQ(failed.mx, -9999);
  EXPECT_EQ(failed.total, -9999);
  EXPECT_EQ(too_short.Fields("ReadingData").value().as_bytes(), encode_samples(short_series));
}

TEST_F(DecayEngineTest, FitBaseLevelOnWindowsRemovesTheBase) {
  std::vector<float> centres{10, 20, 40, 80, 160, 320, 640};
  std::vector<float> widths(7, 10), values;
  for (float c : centres) values.push_back(static_cast<float>(3 / std::pow(c / 1000, 0.9) + 7));
  values[3] = -99999;  // a missing channel takes no part
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.num_samples = 7;
    r.reading_data = encode_decay(window_decay(centres, widths, values));
  }));
  run(22, row);
  const DecayMatrix m = stored_decay(row);
  for (int i : {1, 2, 3, 5, 6, 7})
    EXPECT_NEAR(m.at(4, i), 3 / std::pow(centres[size_t(i - 1)] / 1000, 0.9), 1e-2) << i;
  EXPECT_NEAR(m.at(4, 4), -99999 - 7, 1e-1);
  // Five windows leave one row to fit: a failure, nothing stored.
  auto five = windows_reading({5, 4, 3, 2, 1});
  const kestrine::dao::Bytes before = five.Fields("ReadingData").value().as_bytes();
  EXPECT_EQ(run(22, five).mx, -9999);
  EXPECT_EQ(five.Fields("ReadingData").value().as_bytes(), before);
}

TEST_F(DecayEngineTest, DamagedBlobAndFailureStoreNothing) {
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.num_samples = 3;
    r.reading_data = kestrine::dao::Bytes(70);
    r.mx = 1;
  }));
  processing_state().decay_scale = -1;
  const Results r = run(0, row, -1);
  EXPECT_EQ(r.mx, -9999);
  EXPECT_EQ(row.Fields("ReadingData").value().as_bytes().size(), 70u);
  EXPECT_EQ(row.Fields("Mx").value().as_single(), 1);
  // An edit whose result phase fails (output array too small) stores neither the decay
  // nor the results.
  auto edited = windows_reading({20, 10, 5});
  const kestrine::dao::Bytes before = edited.Fields("ReadingData").value().as_bytes();
  current_window_set() = window_set("S", {15, 25, 35}, {10, 10, 10}, 10);
  outputs_ = DecayOutputs::windows(2);
  EXPECT_EQ(run(0, edited, -1, 0, 15, 25, 3).mx, -9999);
  EXPECT_EQ(edited.Fields("ReadingData").value().as_bytes(), before);
}

// A walk that keeps the fields' positions reads each number as a read by name does: a
// Null where a number is needed fails the reading, whichever field it is.
TEST_F(DecayEngineTest, KeptPositionsReadTheNumbersAsNamesDo) {
  struct Case {
    const char* null_field;  // none: the reading as written
    bool fails;
  };
  const Case cases[] = {{nullptr, false},   {"SamplesPerSecond", true}, {"NumSamples", true},
                        {"DataType", true}, {"PrimaryVoltage", true},   {"TimeWindows", false}};
  db::FieldOrder columns;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.null_field ? c.null_field : "none");
    auto row = windows_reading({20, 10, 5});
    if (c.null_field) {
      kestrine::dao::RowEdit edit(row, kestrine::dao::EditMode::Edit);
      row.Fields(c.null_field) = Value();
      edit.update();
    }
    const Results by_name = run(0, row);
    Results kept;
    process_reading_decay(0, row, columns, 0, 15, 25, kept.mx, kept.total, kept.first, 0, 0,
                          outputs_);
    EXPECT_EQ(kept.mx, by_name.mx);
    EXPECT_EQ(kept.total, by_name.total);
    EXPECT_EQ(kept.first, by_name.first);
    EXPECT_EQ(by_name.mx == -9999, c.fails);
  }
}

TEST_F(DecayEngineTest, OutputWindowsOnOtherSets) {
  auto row = windows_reading({20, 10, 5});  // 10-40 ms
  current_window_set() = window_set("S", {5, 22.5f, 35, 38}, {2, 5, 10, 2}, 4);
  current_window_set().ID = 77;
  outputs_ = DecayOutputs::windows(4);
  run(1, row, 0, 0, 15, 25, 4);
  EXPECT_EQ(outputs_(1), -9999);  // before the decay
  EXPECT_FLOAT_EQ(outputs_(2), (2.5f * 10 + 2.5f * 10) / 5);
  EXPECT_FLOAT_EQ(outputs_(3), 5);  // inside the last window
  EXPECT_FLOAT_EQ(outputs_(4), 5);
  // On its own set: the values as they are, -9999 beyond the decay.
  row.Edit();
  row.Fields("TimeWindows") = Value(77);
  row.Update();
  run(1, row, 0, 0, 15, 25, 4);
  EXPECT_EQ(outputs_(3), 5);
  EXPECT_EQ(outputs_(4), -9999);
  // The engine starts at the decay's first window when the target begins before it.
  current_window_set() = window_set("T", {12}, {8}, 8);
  outputs_ = DecayOutputs::windows(1);
  run(1, row, 0, 0, 15, 25, 1);
  EXPECT_FLOAT_EQ(outputs_(1), 20);
}

// On the decay's own set the outputs are its values in order, -9999 past its last; the
// array's further windows are left as they were, rows take the values in their first
// field, and an array too small for the windows is a failure.
TEST_F(DecayEngineTest, OutputWindowsOnTheDecaysOwnSet) {
  const float none = -9999, kept = 42;
  struct Case {
    const char* what;
    DecayOutputs outputs;
    int32_t output_count;
    std::vector<float> expected;  // every window of the array afterwards
    bool fails;
  };
  const Case cases[] = {
      {"fewer windows than the decay", DecayOutputs::windows(2), 2, {20, 10}, false},
      {"as many", DecayOutputs::windows(3), 3, {20, 10, 5}, false},
      {"more, past the decay", DecayOutputs::windows(5), 5, {20, 10, 5, none, none}, false},
      {"a larger array", DecayOutputs::windows(5), 4, {20, 10, 5, none, kept}, false},
      {"rows", DecayOutputs::frequency_rows(2, 4), 4, {20, 10, 5, none}, false},
      {"an array too small", DecayOutputs::windows(2), 3, {}, true},
  };
  auto row = windows_reading({20, 10, 5});
  row.Edit();
  row.Fields("TimeWindows") = Value(77);
  row.Update();
  current_window_set() = window_set("S", {15, 25, 35, 45, 55}, {10, 10, 10, 10, 10}, 5);
  current_window_set().ID = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    outputs_ = c.outputs;
    const bool rows = outputs_.two_dimensional();
    for (int32_t i = 1; i <= outputs_.count(); ++i) (rows ? outputs_(0, i) : outputs_(i)) = kept;
    const Results r = run(1, row, 0, 0, 15, 25, c.output_count);
    if (c.fails) {
      EXPECT_EQ(r.mx, -9999);
      continue;
    }
    EXPECT_NE(r.mx, -9999);
    ASSERT_EQ(static_cast<size_t>(outputs_.count()), c.expected.size());
    for (int32_t i = 1; i <= outputs_.count(); ++i)
      EXPECT_EQ(rows ? outputs_(0, i) : outputs_(i), c.expected[static_cast<size_t>(i - 1)])
          << "window " << i;
  }
}

TEST_F(DecayEngineTest, TimeSeriesOutputWindows) {
  std::vector<float> samples(1000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i + 1);
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.samples_per_second = 1000;
    r.num_samples = 1000;
    r.reading_data = encode_samples(samples);
  }));
  current_window_set() = window_set("S", {10.5f, 999, 2000}, {1, 10, 10}, 10);
  outputs_ = DecayOutputs::windows(3);
  run(1, row, 0, 0, 15, 25, 3);
  EXPECT_FLOAT_EQ(outputs_(1), 10.5f);  // samples 10 and 11
  EXPECT_FLOAT_EQ(outputs_(2), (994 + 1000) / 2.0f);
  EXPECT_EQ(outputs_(3), -9999);  // after the series: no value, not 0
}

TEST_F(DecayEngineTest, FrequencyDomainResults) {
  DecayMatrix m;
  m.resize(4);
  const float phases[] = {0, 10, 8, 6};
  for (int i = 1; i <= 4; ++i) {
    m.at(1, i) = static_cast<float>(i);
    m.at(3, i) = m.at(5, i) = phases[i - 1];
    m.at(4, i) = m.at(6, i) = 1;
  }
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.data_type = 2;
    r.num_samples = 4;
    r.reading_data = encode_decay(m);
  }));
  outputs_ = DecayOutputs::frequency_rows(3, 6);
  const Results r = run(1, row, 0, 0, 0, 0, 6);
  EXPECT_FLOAT_EQ(r.mx, 11.0f);
  EXPECT_FLOAT_EQ(r.total, 10);
  EXPECT_FLOAT_EQ(processing_state().decay_matrix.at(3, 1), 11.0f);
  EXPECT_EQ(outputs_(2, 2), 10);
  EXPECT_EQ(outputs_(0, 5), -1);
  EXPECT_EQ(outputs_(0, 6), -1);
  // A one-dimensional array cannot take frequency rows.
  outputs_ = DecayOutputs::windows(6);
  EXPECT_EQ(run(1, row, 0, 0, 0, 0, 6).mx, -9999);
}

TEST_F(DecayEngineTest, EmCouplingCurveAndStoredModel) {
  ProcessingState& s = processing_state();
  s.em_model = {1, 1.0f, 2.0f, 1.0f, 0.0f};
  calc_em_coupling_curve(5);
  const std::vector<float> c = s.em_curve_values;
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 0);
  EXPECT_FLOAT_EQ(c[2], -2.0f / 3);
  EXPECT_EQ(s.em_curve_means[0], 0);
  EXPECT_FLOAT_EQ(s.em_curve_means[1], c[2] / 2);
  EXPECT_FLOAT_EQ(s.em_curve_means[2], (c[2] + c[3]) / 2);
  EXPECT_FLOAT_EQ(s.em_curve_means[3], (c[3] + c[4]) / 2);
  EXPECT_FLOAT_EQ(s.em_curve_means[4], c[4]);
  s.em_model.EMC_hc = 4000;  // the offset beyond t: C = 0
  calc_em_coupling_curve(5);
  EXPECT_EQ(s.em_curve_values[2], 0);

  // Subtracted only when every condition holds.
  const struct {
    int32_t apply, em_mode;
    float dt, ha, hb;
    bool subtracted;
  } cases[] = {{1, 1, 1, 2, 1, true},     {0, 1, 1, 2, 1, false}, {1, 0, 1, 2, 1, false},
               {1, 1, 0, 2, 1, false},    {1, 1, 1, 0, 1, false}, {1, 1, 1, -9995, 1, false},
               {1, 1, 1, -9990, 1, true}, {1, 1, 1, 2, 0, false}};
  for (const auto& k : cases) {
    auto row = add_reading(reading_row([&](ReadingRow& r) {
      r.samples_per_second = 1000;
      r.num_samples = 5;
      r.reading_data = encode_samples({1, 1, 1, 1, 1});
      r.emc_apply = k.apply;
      r.emc_nwind = 1;
      r.emc_dt = k.dt;
      r.emc_ha = k.ha;
      r.emc_hb = k.hb;
    }));
    run(1, row, 0, k.em_mode);
    EXPECT_EQ(s.decay_matrix.at(4, 2) != 1.0f, k.subtracted) << k.apply << k.em_mode << k.ha;
  }
}

TEST_F(DecayEngineTest, EmAmplitudePromptAndFit) {
  std::vector<float> centres{10, 20, 40, 80}, widths(4, 10), values;
  for (float c : centres) {
    const double t = c / 1000.0;
    values.push_back(static_cast<float>(0.5 / t + 0.002 / (t * t)));
  }
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.num_samples = 4;
    r.reading_data = encode_decay(window_decay(centres, widths, values));
  }));
  const kestrine::dao::Bytes before = row.Fields("ReadingData").value().as_bytes();
  for (std::optional<std::string> answer :
       {std::optional<std::string>(), std::optional<std::string>("abc")}) {
    prompt_->queue_input(answer);
    const Results r = run(3, row);
    EXPECT_EQ(r.mx, 123);
    EXPECT_EQ(row.Fields("ReadingData").value().as_bytes(), before);
  }
  EXPECT_EQ(prompt_->shown()[0].text, "Enter EM amplitude");
  EXPECT_EQ(prompt_->shown()[0].title, "EM decay removal");
  EXPECT_EQ(prompt_->shown()[0].default_value, "1.00");
  prompt_->queue_input("0");
  run(3, row);
  EXPECT_EQ(row.Fields("ReadingData").value().as_bytes(), before);

  run(2, row);
  EXPECT_NEAR(processing_state().em_amplitude, 0.002, 1e-6);
  const DecayMatrix m = stored_decay(row);
  EXPECT_NEAR(m.at(4, 1), 0.5 / 0.01, 1e-2);
  EXPECT_NEAR(m.at(5, 4), 0.5 / 0.08, 1e-2);
}

TEST_F(DecayEngineTest, PowerLawAndSetWorkingValues) {
  std::vector<float> centres{10, 20, 40, 80}, widths(4, 10), values;
  for (float c : centres) values.push_back(static_cast<float>(2 / std::pow(c / 1000, 0.85)));
  values[0] = 999;  // row 1 takes no part but is replaced
  auto row = add_reading(reading_row([&](ReadingRow& r) {
    r.num_samples = 4;
    r.reading_data = encode_decay(window_decay(centres, widths, values));
  }));
  run(-2, row);
  DecayMatrix m = stored_decay(row);
  EXPECT_NEAR(m.at(4, 1), 2 / std::pow(0.01, 0.85), 1e-2);
  EXPECT_EQ(m.at(5, 1), m.at(4, 1));

  outputs_ = DecayOutputs::windows(4);
  for (int i = 1; i <= 4; ++i) outputs_(i) = static_cast<float>(i);
  run(7, row);
  m = stored_decay(row);
  EXPECT_EQ(m.at(4, 3), 3);
  EXPECT_NEAR(m.at(5, 3), 2 / std::pow(0.04, 0.85), 1e-2);  // column 5 unchanged
}

}  // namespace
}  // namespace orvex::processing::testing
