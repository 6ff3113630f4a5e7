// The point-values boxes (Res, Mx, Vp, CRx, SD) of the main window follow the node on
// display: after another node is shown they hold its means, never the last node's.
#include "real_survey_window.h"

#include "display/display_refresh.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "processing/nodes/node_tree.h"
#include "view/view_state.h"

#include <QLineEdit>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace orvex::mainwin_qt::testing {
namespace {

class PointValuesTest : public RealSurveyWindowTest {
 protected:
  // The tree positions of the nodes that hold readings.
  std::vector<int32_t> nodes_with_data() {
    std::vector<int32_t> nodes;
    const processing::NodeTree* tree = display::node_display_state().tree;
    for (int32_t node = 1; tree && node <= tree->NodeCount(); ++node) {
      const int32_t id = processing::node_id_of_key(tree->GetNodeKey(node));
      auto rs = db::survey_database().database.OpenRecordset(
          "SELECT NumData FROM [Survey Structure] WHERE ID = ?", {kestrine::dao::Value(id)});
      if (!rs.IsEOF() && !rs.Fields(0).value().is_null() && rs.Fields(0).value().as_long() > 0)
        nodes.push_back(node);
    }
    return nodes;
  }
  // Shows the node as its click in the survey tree does.
  void show_node(int32_t node) {
    view::view_state().current_node = -1;
    int32_t status = -1;
    display::display_data_for_node_on_form(node, false, status);
    display::refresh_database_display(true);
    // No click in the tree: the boxes follow the display by themselves.
    QTest::qWait(100);
  }
  std::map<std::string, std::string> boxes() {
    std::map<std::string, std::string> texts;
    for (const char* name :
         {"Text_AppRes", "Text_Mx", "Text_SD", "Text_AppResError", "Text_MxError"})
      texts[name] = form_->findChild<QLineEdit*>(name)->text().toStdString();
    return texts;
  }
};

TEST_F(PointValuesTest, AnotherNodeReplacesThePreviousNodesMeans) {
  form_->resize(1366, 738);
  form_->show();
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  line_name_ = "Line 2";
  import_file("iris-prosys/small_data.bin");
  show_first_node();
  const std::vector<int32_t> nodes = nodes_with_data();
  ASSERT_EQ(nodes.size(), 2u);

  show_node(nodes[0]);
  const auto first = boxes();
  EXPECT_NE(first.at("Text_AppRes"), "*");
  EXPECT_NE(first.at("Text_AppRes"), "");
  show_node(nodes[1]);
  const auto second = boxes();

  EXPECT_NE(second.at("Text_AppRes"), first.at("Text_AppRes"));
  EXPECT_NE(second.at("Text_SD"), first.at("Text_SD"));
  // What the display averaged for the new node's cell is what the boxes show.
  const display::RepeatControls& state = display::display_controls().repeat;
  EXPECT_EQ(second.at("Text_AppRes"), state.Text_AppRes);
  EXPECT_EQ(second.at("Text_Mx"), state.Text_Mx);
  EXPECT_EQ(second.at("Text_SD"), state.Text_SD);
  show_node(nodes[0]);
  const auto again = boxes();
  EXPECT_NE(again.at("Text_SD"), second.at("Text_SD"));
  EXPECT_NE(again.at("Text_Mx"), "*");
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
