// A survey that is opened read-only (held by another program, a read-only file, a
// folder that cannot be written) is viewed like any other: every node shows, every list
// of the display can be chosen from and Line Stats opens, with nothing written to the
// file and nothing refused.
#include "real_survey_window.h"

#include "mainwin/database/database_file_open.h"
#include "mainwin/database/survey_close.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin_qt/display/display_controls_binding.h"
#include "mainwin_qt/display/line_stats_form.h"
#include "view/view_state.h"

#include "dao/database.h"
#include "dao/file/database_lock.h"
#include "qeltree/vb_tree_view.h"
#include "support/file_bytes.h"
#include "support/killed_child.h"

#include <QComboBox>

#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin_qt::testing {
namespace {

namespace fs = std::filesystem;

class ReadOnlySurveyTest : public RealSurveyWindowTest {
 protected:
  void SetUp() override {
    RealSurveyWindowTest::SetUp();
    install_line_stats_window(form_.get());
  }
  // Every node of the tree clicked in turn, and on each every item of the display's
  // lists chosen as a user would; Line Stats opened on the last.
  void view_everything() {
    auto* tree = qobject_cast<qel::VBTreeView*>(form_->control(mainwin::Ctl::TreeView_structure));
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->NodeCount(), 2);
    auto* binding = form_->findChild<DisplayControlsBinding*>();
    ASSERT_NE(binding, nullptr);
    for (int node = 1; node <= tree->NodeCount(); ++node) {
      SCOPED_TRACE("node " + std::to_string(node));
      emit tree->NodeClick(node);
      QApplication::processEvents();
      EXPECT_EQ(view::view_state().current_node, node);
      for (mainwin::Ctl list : {mainwin::Ctl::Combo_view, mainwin::Ctl::Combo_coordinates,
                                mainwin::Ctl::Combo_array, mainwin::Ctl::Combo_Rx_line,
                                mainwin::Ctl::Combo_Tx_line, mainwin::Ctl::Combo_Rx_dipole}) {
        // The window's list as the display has filled it, without waiting for its timer.
        binding->sync();
        auto* combo = qobject_cast<QComboBox*>(form_->control(list));
        ASSERT_NE(combo, nullptr);
        for (int item = combo->count() - 1; item >= 0; --item) {
          combo->setCurrentIndex(item);
          emit combo->activated(item);
          QApplication::processEvents();
        }
      }
    }
    ASSERT_GT(view::view_state().display_reading_count, 0) << "the last node shows its readings";
    shell_->lineStatsAction()->trigger();
    QApplication::processEvents();
    bool stats_shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* stats = qobject_cast<LineStatsForm*>(w); stats && stats->isVisible()) {
        stats_shown = true;
        stats->close();
      }
    EXPECT_TRUE(stats_shown);
    QApplication::processEvents();
  }
};

TEST_F(ReadOnlySurveyTest, EveryNodeListAndStatisticShowsAndNothingIsWritten) {
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  const fs::path file = db::survey_database().path;
  mainwin::close_database(*shell_);
  const fs::path folder = file.parent_path();
  const fs::perms writable = fs::status(file).permissions();
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  struct Case {
    const char* what;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"held by another program", "it is open in another program"},
      {"a read-only file", "the file is read-only"},
      {"a folder that cannot be written", "its folder cannot be written"}};
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].what);
    std::optional<kestrine::testing::LiveChild> other;
    if (k == 0) {
      // The holder shows a node of its own: its working copy (here of no readings) is in
      // the file under the name the viewer's copy takes.
      other.emplace([file] {
        static kestrine::dao::Database held;
        held = kestrine::dao::Database::Open(file);
        held.Hold(kestrine::dao::DatabaseLock::for_writing(file.string()));
        held.Execute("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = 0");
      });
      ASSERT_TRUE(other->worked());
    }
    if (k == 1) fs::permissions(file, read_only);
    if (k == 2) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string before = kestrine::testing::file_bytes(file);
    prompt_->clear();
    std::string path = file.string();
    int32_t status = -1;
    mainwin::open_database(*shell_, mainwin::kOpenDatabase, path, status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(db::survey_database().database.ReadOnly());
    view_everything();
    ASSERT_FALSE(prompt_->texts().empty());
    EXPECT_EQ(prompt_->texts()[0].rfind(
                  "The survey " + file.string() + " is opened read-only: " + cases[k].reason, 0),
              0u)
        << prompt_->texts()[0];
    // The open's notice is all that is said.
    EXPECT_EQ(prompt_->texts().size(), 1u) << ::testing::PrintToString(prompt_->texts());
    mainwin::close_database(*shell_);
    EXPECT_TRUE(kestrine::testing::file_bytes(file) == before) << "the survey file was written";
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(file, writable);
  }
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
