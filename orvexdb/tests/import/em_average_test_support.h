// A survey database with TEM readings for the EM averaging tests: window sets, repeats
// of one plot point on a gain and window set with their decays, and the averaged rows
// read back with their working values.
#pragma once

#include "../support/survey_db_test_support.h"

#include "db/readings/reading_data_blob.h"
#include "db/survey_database.h"
#include "import/em_averaging/em_average_state.h"
#include "processing/window_sets/time_window_set.h"
#include "util/runtime/program_preferences.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvex::import::testing {

using kestrine::dao::Value;

// One stored TEM reading, built from its values: TemRepeat(values).at_gain(10).
struct TemRepeat {
  explicit TemRepeat(std::vector<float> v) : values(std::move(v)) {}
  TemRepeat& at_gain(float g) { return gain = g, *this; }
  TemRepeat& on_set(int32_t id) { return set = id, *this; }
  TemRepeat& at_point(double p) { return plot_point = p, *this; }
  TemRepeat& of_owner(int32_t id) { return owner = id, *this; }
  TemRepeat& in_component(std::string c) { return component = std::move(c), *this; }
  TemRepeat& rejected() { return use = false, *this; }

  int32_t owner = 0;
  double plot_point = 100;
  float gain = 1;
  int32_t set = 1;
  std::vector<float> values;  // working values, window 1 first
  std::string component;      // empty: Null
  bool use = true;            // UseReading and UseIP
  std::string rx_line = "100N";
  std::string tx_line = "L1";
};

// An averaged row as stored.
struct AveragedRow {
  int32_t reading_id = 0;
  float gain = 0;
  int32_t merged = 0;
  double plot_point = 0;
  double sd = 0;
  int32_t set = 0;
  std::string component;
  std::vector<float> values;  // working values
  std::vector<float> times;
};

class EmAverageTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
    readings_ = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    line_ = add_node("Line 100N", 6);
  }
  void TearDown() override {
    readings_ = kestrine::dao::Recordset();
    util::free_qelmath();
    SurveyDbTest::TearDown();
  }

  // A window set of n windows, centres first * ratio^(i-1) and widths a fifth of each.
  void add_set(int32_t id, int32_t n, double first, double ratio) {
    std::vector<float> centres, widths;
    for (int32_t i = 0; i < n; ++i) {
      centres.push_back(static_cast<float>(first * std::pow(ratio, i)));
      widths.push_back(centres.back() / 5);
    }
    db().Execute(
        "INSERT INTO [Output Time Windows] (ID, Name, NumWindows, Windows, Widths) VALUES (?, ?, "
        "?, ?, ?)",
        {Value(id), Value("Set " + std::to_string(id)), Value(n),
         Value(processing::encode_window_values(centres)),
         Value(processing::encode_window_values(widths))});
    sets_[id] = {centres, widths};
  }
  const std::vector<float>& centres(int32_t id) { return sets_.at(id).first; }
  const std::vector<float>& widths(int32_t id) { return sets_.at(id).second; }

  int32_t add_repeat(const TemRepeat& r) {
    const std::vector<float>& c = centres(r.set);
    db::DecayMatrix decay;
    const auto n = static_cast<int32_t>(r.values.size());
    decay.resize(n);
    for (int32_t i = 1; i <= n; ++i) {
      const auto at = static_cast<size_t>(i - 1);
      decay.at(1, i) = at < c.size() ? c[at] : 0.0f;
      decay.at(2, i) = at < c.size() ? widths(r.set)[at] : 0.0f;
      for (int v = 4; v <= 6; ++v) decay.at(v, i) = r.values[at];
    }
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    rs.AddNew();
    rs.Fields("Owner") = Value(r.owner ? r.owner : line_);
    rs.Fields("SurveyFileID") = Value(3);
    rs.Fields("SurveyType") = Value(4);
    rs.Fields("DataType") = Value(1);
    rs.Fields("RxLine") = Value(r.rx_line);
    rs.Fields("TxLine") = Value(r.tx_line);
    if (!r.component.empty()) rs.Fields("Component") = Value(r.component);
    rs.Fields("PlotPoint") = Value(r.plot_point);
    rs.Fields("Gain") = Value(r.gain);
    rs.Fields("Merged") = Value(0);
    rs.Fields("UseReading") = Value(r.use);
    rs.Fields("UseIP") = Value(r.use);
    rs.Fields("UseRes") = Value(true);
    rs.Fields("TimeWindows") = Value(r.set);
    rs.Fields("NumSamples") = Value(n);
    rs.Fields("SamplesPerSecond") = Value(0.0f);
    rs.Fields("ReadingData") = Value(db::encode_decay(decay));
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    return rs.Fields("ReadingID").value().as_long();
  }

  // The TEM rows this averaging writes (Gain <= 0), in component and plot-point order.
  std::vector<AveragedRow> averaged_rows(int32_t owner = 0) {
    std::vector<AveragedRow> out;
    auto rs = db().OpenRecordset(
        "SELECT * FROM [Readings Data Table] WHERE Owner = ? AND SurveyType = 4 AND Gain <= 0 "
        "ORDER BY Component, "
        "PlotPoint, ReadingID",
        {Value(owner ? owner : line_)});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      AveragedRow row;
      row.reading_id = rs.Fields("ReadingID").value().as_long();
      row.gain = static_cast<float>(rs.Fields("Gain").value().as_double());
      row.merged = rs.Fields("Merged").value().as_long();
      row.plot_point = rs.Fields("PlotPoint").value().as_double();
      row.sd = rs.Fields("SD").value().is_null() ? -1 : rs.Fields("SD").value().as_double();
      row.set = rs.Fields("TimeWindows").value().as_long();
      const Value component = rs.Fields("Component").value();
      row.component = component.is_null() ? "" : component.as_text();
      const int32_t n = rs.Fields("NumSamples").value().as_long();
      db::DecayMatrix decay;
      EXPECT_TRUE(db::decode_decay(rs.Fields("ReadingData").value().as_bytes(), n, decay));
      for (int32_t i = 1; i <= decay.windows(); ++i) {
        row.values.push_back(decay.at(4, i));
        row.times.push_back(decay.at(1, i));
        EXPECT_EQ(decay.at(5, i), decay.at(4, i));
        EXPECT_EQ(decay.at(6, i), decay.at(4, i));
      }
      out.push_back(std::move(row));
    }
    return out;
  }
  std::vector<int32_t> reading_ids(const std::string& condition = "Gain <= 0") {
    std::vector<int32_t> ids;
    auto rs = db().OpenRecordset("SELECT ReadingID FROM [Readings Data Table] WHERE " + condition +
                                 " ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(rs.Fields(0).value().as_long());
    return ids;
  }
  std::vector<double>& em_row(int32_t p) {
    return view::view_state().em_plot_point_values.at(static_cast<size_t>(p));
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }

  // Values v(i) = scale * f(i) for windows 1..n.
  static std::vector<float> decay_of(int32_t n, const std::function<double(int32_t)>& f) {
    std::vector<float> out;
    for (int32_t i = 1; i <= n; ++i) out.push_back(static_cast<float>(f(i)));
    return out;
  }

  kestrine::dao::Recordset readings_;
  int32_t line_ = 0;
  std::map<int32_t, std::pair<std::vector<float>, std::vector<float>>> sets_;
};

}  // namespace orvex::import::testing
