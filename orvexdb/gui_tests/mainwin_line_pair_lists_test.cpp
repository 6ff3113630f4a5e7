// A line node whose readings lie on two line pairs, in the main window: each Tx and Rx
// line chosen in the display's lists shows that pair's readings, with nothing refused.
#include "real_survey_window.h"

#include "db/readings/current_reading_dataset.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin_qt/display/display_controls_binding.h"
#include "view/view_state.h"

#include <QComboBox>

#include <set>
#include <string>

namespace orvex::mainwin_qt::testing {
namespace {

class LinePairListsTest : public RealSurveyWindowTest {
 protected:
  // The Tx and Rx lines of the readings on display.
  static std::set<std::string> shown_pairs() {
    std::set<std::string> pairs;
    const view::ViewState& v = view::view_state();
    for (int32_t i = 1; i <= v.display_reading_count; ++i) {
      const db::ReadingValues& r = v.display_readings.at(static_cast<size_t>(i));
      pairs.insert(r.TxLine + "/" + r.RxLine);
    }
    return pairs;
  }
  void choose(mainwin::Ctl list, const std::string& line) {
    // The window's lists as the display has filled them, without waiting for its timer.
    auto* binding = form_->findChild<DisplayControlsBinding*>();
    ASSERT_NE(binding, nullptr);
    binding->sync();
    auto* combo = qobject_cast<QComboBox*>(form_->control(list));
    ASSERT_NE(combo, nullptr);
    const int at = combo->findText(QString::fromStdString(line));
    ASSERT_GE(at, 0) << line;
    combo->setCurrentIndex(at);
    emit combo->activated(at);
    QApplication::processEvents();
  }
};

TEST_F(LinePairListsTest, EachTxAndRxLineOfANodeWithTwoPairsShowsItsReadings) {
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  // The later half of the line's readings on a second pair of lines.
  auto& db = db::survey_database().database;
  db.Execute(
      "UPDATE [Readings Data Table] SET TxLine = 'T2', RxLine = 'R2' WHERE ReadingID > "
      "(SELECT MAX(ReadingID) FROM [Readings Data Table]) / 2");
  const std::string first = [&] {
    auto rs =
        db.OpenRecordset("SELECT TxLine, RxLine FROM [Readings Data Table] ORDER BY ReadingID");
    return rs.Fields(0).value().as_text() + "/" + rs.Fields(1).value().as_text();
  }();
  const std::string tx1 = first.substr(0, first.find('/'));
  const std::string rx1 = first.substr(first.find('/') + 1);
  form_->show();
  // A command that drops the working copy and then shows nothing (an import that stored
  // nothing) leaves the node on display without it.
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "the copy dropped by a command" : "as shown");
    show_first_node();
    prompt_->clear();
    ASSERT_EQ(shown_pairs(), std::set<std::string>{first});
    if (dropped) db::close_current_reading_dataset();
    struct Step {
      mainwin::Ctl list;
      std::string line;
      std::set<std::string> shown;
    } steps[] = {
        {mainwin::Ctl::Combo_Tx_line, "T2", {}},
        {mainwin::Ctl::Combo_Rx_line, "R2", {"T2/R2"}},
        {mainwin::Ctl::Combo_Rx_line, rx1, {}},
        {mainwin::Ctl::Combo_Tx_line, tx1, {first}},
    };
    for (const Step& k : steps) {
      SCOPED_TRACE(k.line);
      choose(k.list, k.line);
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{});
      EXPECT_EQ(shown_pairs(), k.shown);
    }
  }
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
