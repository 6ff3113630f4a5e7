// Shared set-up of the decay and window-set tests: a scratch survey database with the
// window-set table and the reading columns the decay engine uses, and the install
// folder in the scratch folder so the default window file is the test's own.
#pragma once

#include "util_test_support.h"

#include "dao/dao.h"
#include "processing/decay/decay_matrix.h"
#include "processing/window_sets/default_window_sets.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"
#include "util/runtime/program_folders.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::processing::testing {

// One reading row as the engine reads it.
struct ReadingRow {
  int32_t data_type = 1;
  float samples_per_second = 0;
  int32_t num_samples = 0;
  kestrine::dao::Bytes reading_data;
  int32_t time_windows = 0;
  float primary_voltage = 0;
  float mx = 0;
  float total_chargeability = 0;
  int32_t emc_apply = 0;
  int32_t emc_nwind = 0;
  float emc_dt = 0, emc_ha = 0, emc_hb = 0, emc_hc = 0;
};

// A reading row with the fields the test sets.
template <typename Fill>
ReadingRow reading_row(Fill fill) {
  ReadingRow row;
  fill(row);
  return row;
}

class DecayTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    std::filesystem::create_directories(path("install"));
    util::system_folders().install_folder = path("install");
    db_ = kestrine::dao::Database::Create(path("survey.mdb"));
    db_.Execute(
        "CREATE TABLE [Readings Data Table] (ReadingID COUNTER, DataType LONG, "
        "SamplesPerSecond SINGLE, NumSamples LONG, ReadingData LONGBINARY, TimeWindows LONG, "
        "PrimaryVoltage SINGLE, Mx SINGLE, TotalChargeability SINGLE, MxStart SINGLE, "
        "MxEnd SINGLE, DecayEdited BIT, EMC_apply LONG, EMC_nwind LONG, EMC_dt SINGLE, "
        "EMC_ha SINGLE, EMC_hb SINGLE, EMC_hc SINGLE)");
    create_output_time_windows_table(db_, 1);
  }
  void TearDown() override {
    if (db_.IsOpen()) db_.Close();
    UtilTest::TearDown();
  }

  kestrine::dao::Recordset windows_table() {
    return db_.OpenRecordset("SELECT * FROM [Output Time Windows]",
                             kestrine::dao::RecordsetType::Dynaset);
  }
  // The stored sets in ID order.
  std::vector<TimeWindowSet> stored_sets() {
    std::vector<TimeWindowSet> sets;
    auto rs = db_.OpenRecordset("SELECT * FROM [Output Time Windows] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) sets.push_back(*read_window_row(rs, true));
    return sets;
  }
  // Stores a set as a row and returns its ID.
  int32_t store_set(const TimeWindowSet& set) {
    auto rs = windows_table();
    rs.AddNew();
    write_window_row(rs, set);
    return rs.Fields("ID").value().as_long();
  }

  // Adds a reading row and returns a dynaset positioned on it.
  kestrine::dao::Recordset add_reading(const ReadingRow& r) {
    using kestrine::dao::Value;
    auto rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table]",
                                kestrine::dao::RecordsetType::Dynaset);
    rs.AddNew();
    rs.Fields("DataType") = Value(r.data_type);
    rs.Fields("SamplesPerSecond") = Value(r.samples_per_second);
    rs.Fields("NumSamples") = Value(r.num_samples);
    rs.Fields("ReadingData") = Value(r.reading_data);
    rs.Fields("TimeWindows") = Value(r.time_windows);
    rs.Fields("PrimaryVoltage") = Value(r.primary_voltage);
    rs.Fields("Mx") = Value(r.mx);
    rs.Fields("TotalChargeability") = Value(r.total_chargeability);
    rs.Fields("DecayEdited") = Value(true);
    rs.Fields("EMC_apply") = Value(r.emc_apply);
    rs.Fields("EMC_nwind") = Value(r.emc_nwind);
    rs.Fields("EMC_dt") = Value(r.emc_dt);
    rs.Fields("EMC_ha") = Value(r.emc_ha);
    rs.Fields("EMC_hb") = Value(r.emc_hb);
    rs.Fields("EMC_hc") = Value(r.emc_hc);
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    return rs;
  }

  kestrine::dao::Database db_;
};

// A window decay of n rows: centres, widths and the value in columns 4 to 6.
inline DecayMatrix window_decay(const std::vector<float>& centres, const std::vector<float>& widths,
                                const std::vector<float>& values) {
  DecayMatrix m;
  m.resize(static_cast<int32_t>(centres.size()));
  for (int32_t i = 1; i <= m.windows(); ++i) {
    m.at(1, i) = centres[static_cast<size_t>(i - 1)];
    m.at(2, i) = widths[static_cast<size_t>(i - 1)];
    for (int32_t c : {4, 5, 6}) m.at(c, i) = values[static_cast<size_t>(i - 1)];
  }
  return m;
}

inline TimeWindowSet window_set(std::string name, std::vector<float> centres,
                                std::vector<float> widths, float first_delay) {
  TimeWindowSet set;
  set.Name = std::move(name);
  set.NumWindows = static_cast<int32_t>(centres.size());
  set.Windows = std::move(centres);
  set.Widths = std::move(widths);
  set.FirstDelay = first_delay;
  return set;
}

}  // namespace orvex::processing::testing
