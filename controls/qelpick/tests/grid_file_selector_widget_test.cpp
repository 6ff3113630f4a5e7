// The grid file selector offscreen: the dialog through a scripted desktop, drops of
// file lists, the signals, the tie box and the layout after resizing.
#include "qelpick/grid_file_selector.h"

#include "desktop/desktop.h"
#include "prompt/scripted_prompt.h"
#include "support/qt_app_environment.h"
#include "support/scripted_file_dialogs.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace qel {
namespace {

namespace desktop = kestrine::desktop;

const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

using ScriptedDialogs = kestrine::testing::ScriptedFileDialogs;

class GridFileSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop::install_file_dialogs(dialogs_);
    kestrine::prompt::install_prompt(prompt_);
  }
  void TearDown() override {
    desktop::install_file_dialogs(nullptr);
    kestrine::prompt::install_prompt(nullptr);
    EXPECT_TRUE(prompt_->shown().empty());
  }
  // Drags the files over the file box and drops them; true when the drag was accepted.
  static bool drop(GridFileSelector& s, QMimeData* data) {
    QLineEdit* box = s.fileBox();
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
    return true;
  }
  static QMimeData* files(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const auto& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
  }

  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>(
          kestrine::prompt::ScriptedPrompt::Mode::Strict);
};

TEST_F(GridFileSelectorTest, StartsEmptyWithTheTieBoxShownAndChecked) {
  GridFileSelector s;
  EXPECT_EQ(s.GridFileName(), "");
  EXPECT_TRUE(s.TieToMasterGrid());
  EXPECT_TRUE(s.ShowTieToMasterGrid());
  EXPECT_EQ(s.tieBox()->toolTip(),
            "Turn this checkbox on to tie this grid display to changes in the master grid");
  EXPECT_EQ(s.selectButton()->text(), "...");
  EXPECT_EQ(s.clearButton()->text(), "Clear");
  EXPECT_TRUE(s.fileBox()->isReadOnly());
  EXPECT_EQ(s.fileBox()->geometry(), s.pixels({930, 60, 4770, 285}));
}

TEST_F(GridFileSelectorTest, TheDialogChoosesAFileAndCancelChangesNothing) {
  GridFileSelector s;
  s.setGridFileName("/surveys/north/mag.grd");
  QSignalSpy changed(&s, &GridFileSelector::GridFileChanged);
  EXPECT_EQ(s.fileBox()->text(), "mag.grd");
  EXPECT_EQ(changed.count(), 0);  // setting the name raises nothing

  dialogs_->answer(std::nullopt);
  dialogs_->answer("/surveys/south/grav.ers");
  s.selectButton()->click();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(s.GridFileName(), "/surveys/north/mag.grd");
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  const auto& r = dialogs_->requests[0];
  EXPECT_EQ(r.title, "Select Image File");
  EXPECT_EQ(r.filters.size(), 21u);
  EXPECT_EQ(r.selected_filter, 0);
  EXPECT_FALSE(r.multiple);
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.folder, "/surveys/north/");
  EXPECT_EQ(r.file_name, "mag.grd");

  // A double-click on the box opens the dialog too.
  QTest::mouseDClick(s.fileBox(), Qt::LeftButton);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "/surveys/south/grav.ers");
  EXPECT_EQ(s.GridFileName(), "/surveys/south/grav.ers");
  EXPECT_EQ(s.fileBox()->text(), "grav.ers");
  EXPECT_EQ(dialogs_->requests.size(), 2u);
}

// A dialog that fails is reported after the action's lead-in, and nothing changes.
TEST_F(GridFileSelectorTest, AFailingDialogIsReported) {
  struct FailingDialogs : desktop::FileDialogs {
    std::optional<std::vector<std::string>> run(const desktop::FileDialogRequest&) override {
      throw std::runtime_error("no dialog");
    }
  };
  desktop::install_file_dialogs(std::make_shared<FailingDialogs>());
  GridFileSelector s;
  s.setGridFileName("/a/b.grd");
  QSignalSpy changed(&s, &GridFileSelector::GridFileChanged);
  s.selectButton()->click();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(s.GridFileName(), "/a/b.grd");
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0], "An error occured while selecting the grid file: no dialog");
  prompt_->clear();
}

TEST_F(GridFileSelectorTest, ClearIsReportedEvenWhenEmpty) {
  GridFileSelector s;
  QSignalSpy changed(&s, &GridFileSelector::GridFileChanged);
  s.clearButton()->click();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "");
  s.setGridFileName("/a/b.grd");
  s.clearButton()->click();
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(s.GridFileName(), "");
  EXPECT_EQ(s.fileBox()->text(), "");
}

TEST_F(GridFileSelectorTest, DropsTakeTheFirstGridFile) {
  GridFileSelector s;
  QSignalSpy changed(&s, &GridFileSelector::GridFileChanged);
  std::unique_ptr<QMimeData> both(files({"/in/a.txt", "/in/b.grd"}));
  ASSERT_TRUE(drop(s, both.get()));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "/in/b.grd");
  EXPECT_EQ(s.fileBox()->text(), "b.grd");

  std::unique_ptr<QMimeData> none(files({"/in/plain", "/in/x.gd"}));
  ASSERT_TRUE(drop(s, none.get()));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(s.GridFileName(), "/in/b.grd");

  // Text that is not a file list is not taken at all.
  std::unique_ptr<QMimeData> text(new QMimeData);
  text->setText("/in/c.grd");
  EXPECT_FALSE(drop(s, text.get()));
  EXPECT_EQ(s.GridFileName(), "/in/b.grd");
}

TEST_F(GridFileSelectorTest, TheTieOptionIsReportedOnlyWhileItsBoxIsShown) {
  GridFileSelector s;
  QSignalSpy tie(&s, &GridFileSelector::TieToMasterGridChanged);
  s.setTieToMasterGrid(false);
  ASSERT_EQ(tie.count(), 1);
  EXPECT_FALSE(tie.at(0).at(0).toBool());
  EXPECT_FALSE(s.TieToMasterGrid());
  s.setTieToMasterGrid(false);
  EXPECT_EQ(tie.count(), 1);

  // The user's click is reported the same way.
  s.show();
  QTest::mouseClick(s.tieBox(), Qt::LeftButton);
  ASSERT_EQ(tie.count(), 2);
  EXPECT_TRUE(tie.at(1).at(0).toBool());

  s.setShowTieToMasterGrid(false);
  EXPECT_FALSE(s.ShowTieToMasterGrid());
  s.setTieToMasterGrid(false);
  EXPECT_EQ(tie.count(), 2);
  EXPECT_EQ(s.writeProperties(),
            (QVariantMap{{"ShowTieToMasterGrid", false}, {"TieToMasterGrid", false}}));
}

TEST_F(GridFileSelectorTest, ReadingThePropertyBagSetsTheBoxQuietly) {
  GridFileSelector fresh;
  EXPECT_TRUE(fresh.writeProperties().isEmpty());

  GridFileSelector s;
  QSignalSpy tie(&s, &GridFileSelector::TieToMasterGridChanged);
  s.readProperties({{"ShowTieToMasterGrid", false}, {"TieToMasterGrid", false}});
  EXPECT_FALSE(s.ShowTieToMasterGrid());
  EXPECT_FALSE(s.TieToMasterGrid());
  EXPECT_EQ(tie.count(), 0);
  s.readProperties({});
  EXPECT_TRUE(s.ShowTieToMasterGrid());
  EXPECT_TRUE(s.TieToMasterGrid());
  EXPECT_EQ(tie.count(), 0);
}

TEST_F(GridFileSelectorTest, ResizingBelow5000TwipsKeepsTheLayout) {
  GridFileSelector s;
  s.show();  // resize events reach a shown control
  const SelectorLayout design = s.layoutTwips();
  EXPECT_EQ(design.select_button.left, 5730);  // the design size keeps the design places
  s.resize(333, 30);                           // 4995 twips at 15 a pixel
  EXPECT_EQ(s.layoutTwips(), design);
  s.resize(600, 20);  // 300 twips high
  EXPECT_EQ(s.layoutTwips(), design);

  s.resize(400, 30);  // 6000 by 450 twips
  const SelectorLayout wide = s.layoutTwips();
  EXPECT_EQ(wide.frame.width, 5975);
  EXPECT_EQ(wide.clear_button.left, 5975 - 855);
  EXPECT_EQ(wide.tie_box.left, 5975 - 1125);
  EXPECT_EQ(wide.select_button.left, 5975 - 1535);
  EXPECT_EQ(s.clearButton()->geometry(), s.pixels(wide.clear_button));
  EXPECT_EQ(s.selectButton()->geometry(), s.pixels(wide.select_button));
  EXPECT_EQ(s.tieBox()->geometry(), s.pixels(wide.tie_box));
  EXPECT_EQ(s.fileBox()->geometry(), s.pixels(wide.file_box));
  EXPECT_EQ(s.frame()->geometry(), s.pixels(wide.frame));
  s.resize(300, 30);
  EXPECT_EQ(s.layoutTwips(), wide);
}

}  // namespace
}  // namespace qel
