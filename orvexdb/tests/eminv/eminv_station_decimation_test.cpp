// "Decimate data": which plot points keep their results and readings, the step typed,
// the readings that are not the line's TEM readings, and a failure part way.
#include "eminv_records_test_support.h"

#include "display/node/node_deletion.h"
#include "eminv/run_commands/station_decimation.h"
#include "eminv/run_driver/em_run_state.h"
#include "db/survey_database.h"
#include "view/view_state.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

using kestrine::prompt::ScriptedPrompt;

class StationDecimationTest : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    db::open_audit_recordset(survey());
    reset_em_run_state();
    view::reset_view_state();
    services_.update_plot_points = [this] { ++plot_point_updates_; };
    services_.redisplay_node = [this](int32_t node) { redisplayed_.push_back(node); };
    prompt_ = std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    node_ = add_node("L1");
    other_node_ = add_node("L1 repeat");
    view::ViewState& view = view::view_state();
    view.current_node = 4;
    view.selected_tx_lines[0] = "L1";
    view.plot_point_count = 10;
    view.display_plot_points = {0};
    for (int i = 1; i <= 10; ++i) view.display_plot_points.push_back(100.0 * i);
    store_line();
  }
  void TearDown() override {
    kestrine::prompt::install_prompt(previous_prompt_);
    reset_em_run_state();
    view::reset_view_state();
    display::node_deletion_in_progress() = false;
    EmRecordsTest::TearDown();
  }
  void reading(int32_t owner, int32_t survey_type, const std::string& line, double plot_point) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, SurveyType, TxLine, PlotPoint) VALUES (?, ?, "
        "?, ?)",
        {Value(owner), Value(survey_type), Value(line), Value(plot_point)});
  }
  void result(const std::string& line, double station) {
    db().Execute("INSERT INTO [Station Inversions] (Line, Station, ControlID) VALUES (?, ?, 1)",
                 {Value(line), Value(station)});
  }
  // TEM readings and results of line L1 at every plot point, two of each within 0.1 of
  // plot point 400, an IP reading of the same label, a TEM reading of another node on
  // the line and the readings and results of line L2.
  void store_line() {
    db().Execute("DELETE FROM [Readings Data Table]");
    db().Execute("DELETE FROM [Station Inversions]");
    for (int i = 1; i <= 10; ++i) {
      reading(node_, 4, "L1", 100.0 * i);
      result("L1", 100.0 * i);
    }
    reading(node_, 4, "L1", 400.06);
    result("L1", 399.95);
    reading(node_, 1, "L1", 200);
    reading(other_node_, 4, "L1", 200.02);
    reading(node_, 4, "L2", 200);
    result("L2", 200);
  }
  std::vector<double> values(const std::string& sql) {
    std::vector<double> out;
    for (auto rs = db().OpenRecordset(sql); !rs.IsEOF(); rs.MoveNext())
      out.push_back(rs.Fields(0).value().as_double());
    return out;
  }
  std::vector<double> tem_l1_points() {
    return values(
        "SELECT PlotPoint FROM [Readings Data Table] WHERE SurveyType = 4 AND TxLine = 'L1' "
        "ORDER BY PlotPoint");
  }
  std::vector<double> l1_results() {
    return values("SELECT Station FROM [Station Inversions] WHERE Line = 'L1' ORDER BY Station");
  }
  // The TEM readings of line L1 left at the kept plot points (1 to 10), in order: the
  // other node's reading near plot point 2 and the second reading near 4 with them.
  static std::vector<double> tem_left(const std::vector<int>& kept) {
    std::vector<double> out;
    for (int k : kept) {
      out.push_back(100.0 * k);
      if (k == 2) out.push_back(200.02);
      if (k == 4) out.push_back(400.06);
    }
    return out;
  }
  // The results of line L1 left, the second result near plot point 4 with it.
  static std::vector<double> results_left(const std::vector<int>& kept) {
    std::vector<double> out;
    for (int k : kept) {
      if (k == 4) out.push_back(399.95);
      out.push_back(100.0 * k);
    }
    return out;
  }
  const std::string& log() const { return em_run_state().panel.log; }

  int32_t node_ = 0, other_node_ = 0;
  int plot_point_updates_ = 0;
  std::vector<int32_t> redisplayed_;
  StationDecimationServices services_;
  std::shared_ptr<ScriptedPrompt> prompt_;
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
};

TEST_F(StationDecimationTest, EveryStepthPlotPointKeepsItsTemReadingsAndResults) {
  struct Case {
    int32_t step;
    std::vector<int> kept;
  };
  for (const Case& c : {Case{2, {1, 3, 5, 7, 9}}, Case{3, {1, 4, 7, 10}}}) {
    SCOPED_TRACE(c.step);
    store_line();
    redisplayed_.clear();
    plot_point_updates_ = 0;
    remove_emlayer_data("L1", c.step, services_);
    EXPECT_EQ(tem_l1_points(), tem_left(c.kept));
    EXPECT_EQ(l1_results(), results_left(c.kept));
    // The IP reading of the same label and line L2 stay.
    EXPECT_EQ(values("SELECT PlotPoint FROM [Readings Data Table] WHERE SurveyType = 1"),
              std::vector<double>{200});
    EXPECT_EQ(values("SELECT PlotPoint FROM [Readings Data Table] WHERE TxLine = 'L2'"),
              std::vector<double>{200});
    EXPECT_EQ(values("SELECT Station FROM [Station Inversions] WHERE Line = 'L2'"),
              std::vector<double>{200});
    EXPECT_EQ(plot_point_updates_, 1);
    EXPECT_EQ(redisplayed_, std::vector<int32_t>{4});
    EXPECT_EQ(log(), "\r\nThe data has been decimated");
    EXPECT_FALSE(em_run_state().panel.progress_visible);
    EXPECT_TRUE(em_run_state().panel.frame_visible);
    EXPECT_FALSE(em_run_state().run_active);
  }
  const auto audit = audit_rows();
  ASSERT_EQ(audit.size(), 2U);
  EXPECT_EQ(audit[0].first, "Readings Data Table");
  EXPECT_NE(audit[0].second.find("L1"), std::string::npos);
}

TEST_F(StationDecimationTest, TheTypedStepIsCheckedAndRounded) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    const char* message;
    int beeps;
    bool decimated;
    std::vector<int> kept;
  };
  const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const Case cases[] = {
      {"cancel", std::nullopt, nullptr, 0, false, all},
      {"empty", std::string(), nullptr, 0, false, all},
      {"not a number", std::string("x"), nullptr, 1, false, all},
      {"one", std::string("1"), "The station decimation must be greater than 1", 0, false, all},
      {"2.5 rounds to 2", std::string("2.5"), nullptr, 0, true, {1, 3, 5, 7, 9}},
      {"3.5 rounds to 4", std::string("3.5"), nullptr, 0, true, {1, 5, 9}},
      {"1.4 rounds to 1", std::string("1.4"), nullptr, 0, true, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_line();
    prompt_->clear();
    em_run_state().panel.log.clear();
    plot_point_updates_ = 0;
    prompt_->queue_input(c.answer);
    menu_emlayer_decimate(services_);
    ASSERT_FALSE(prompt_->shown().empty());
    const auto& asked = prompt_->shown().front();
    EXPECT_EQ(asked.text, "Enter the station increment to use");
    EXPECT_EQ(asked.title, "Station decimation step");
    EXPECT_EQ(asked.default_value, "2");
    EXPECT_EQ(prompt_->beeps(), c.beeps);
    if (c.message) {
      EXPECT_EQ(prompt_->texts().back(), c.message);
    }
    EXPECT_EQ(tem_l1_points(), tem_left(c.kept));
    EXPECT_EQ(plot_point_updates_, c.decimated ? 1 : 0);
    EXPECT_EQ(log().find("The data has been decimated") != std::string::npos, c.decimated);
  }
}

TEST_F(StationDecimationTest, NothingIsRemovedWithoutStationsOrWhileANodeIsDeleted) {
  display::node_deletion_in_progress() = true;
  remove_emlayer_data("L1", 2, services_);
  EXPECT_TRUE(log().empty());
  EXPECT_FALSE(em_run_state().panel.frame_visible);
  display::node_deletion_in_progress() = false;

  view::view_state().plot_point_count = 0;
  remove_emlayer_data("L1", 2, services_);
  EXPECT_EQ(log(), "\r\nThere are no stations to remove for this line");
  // The bar stays as the removal left it.
  EXPECT_TRUE(em_run_state().panel.progress_visible);
  EXPECT_EQ(tem_l1_points().size(), 12U);
  EXPECT_EQ(plot_point_updates_, 0);

  // No node shown: the menu item asks nothing.
  view::view_state().current_node = -1;
  menu_emlayer_decimate(services_);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(StationDecimationTest, AFailurePartWayKeepsEveryRow) {
  db::testing::run_on_file(survey().path,
                           "CREATE TRIGGER refuse_decimation BEFORE DELETE ON [Readings Data "
                           "Table] WHEN OLD.PlotPoint > 650 BEGIN SELECT RAISE(ABORT, 'the "
                           "disk refused'); END");
  remove_emlayer_data("L1", 2, services_);
  EXPECT_EQ(tem_l1_points().size(), 12U);
  EXPECT_EQ(l1_results().size(), 11U);
  EXPECT_NE(log().find("\r\nAn error occurred while deleting the stations: "), std::string::npos)
      << log();
  EXPECT_EQ(log().find("decimated"), std::string::npos);
  EXPECT_EQ(plot_point_updates_, 0);
  EXPECT_TRUE(redisplayed_.empty());
  EXPECT_FALSE(em_run_state().panel.progress_visible);
  EXPECT_TRUE(audit_rows().empty());
}

}  // namespace
}  // namespace orvex::eminv::testing
