// The table viewer as a window over a survey database: caption and "Start Editing" per
// source, rows read as the grid scrolls, the whole record highlighted when the
// navigation moves, edits typed into the box over a cell reaching the clicked row's
// record, the kept window size, the layout, and the main window's "View Table" menu.
#include "tests/support/config_folder_override.h"
#include "tests/support/survey_db_test_support.h"

#include "mainwin_qt/database/table_viewer_form.h"
#include "mainwin_qt/database/table_viewer_model.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"
#include "mainwin_qt/twips.h"

#include "commands/shell_services.h"
#include "mainwin/database/table_form_size.h"
#include "mainwin/database/view_table_command.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace orvex::mainwin_qt {
namespace {

using kestrine::dao::Value;

class TableViewerFormTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    config_.emplace(path("config"));
  }
  void TearDown() override {
    commands::shell_services().show_table_viewer = nullptr;
    config_.reset();
    SurveyDbTest::TearDown();
  }
  std::string stored_size() {
    return kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                          "Vantorel", "Orvexbase", "TableFormSize", "<none>");
  }
  void store_size(const std::string& text) {
    int32_t status = 0;
    kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                    "Vantorel", "Orvexbase", "TableFormSize", text, status);
  }
  void add_rows(const std::string& table, int count) {
    db().Execute("CREATE TABLE [" + table + "] (N LONG, Name TEXT(20), Amount DOUBLE)");
    kestrine::dao::BulkWrite scope(db());
    auto rs = db().OpenRecordset("SELECT * FROM [" + table + "]");
    for (int i = 0; i < count; ++i) {
      rs.AddNew();
      rs.Fields("N").set(Value(i % 3 == 2 ? i - 1 : i));  // every third N repeats the one before
      rs.Fields("Name").set(Value("name " + std::to_string(i)));
      rs.Fields("Amount").set(Value(i * 0.5));
      rs.Update();
    }
  }
  void click_cell(TableViewerForm& form, int row, int column) {
    const QModelIndex cell = form.model()->index(row, column);
    form.grid()->scrollTo(cell);
    QTest::mouseClick(form.grid()->viewport(), Qt::LeftButton, {},
                      form.grid()->visualRect(cell).center());
  }
  std::string text_at(TableViewerForm& form, int row, int column) {
    return form.model()->data(form.model()->index(row, column)).toString().toStdString();
  }
  std::optional<orvex::testing::ConfigFolderOverride> config_;
};

TEST_F(TableViewerFormTest, CaptionColumnsAndEditingFollowTheSource) {
  struct Case {
    const char* name;
    bool editing_shown;
    int rows;
  };
  const Case cases[] = {
      {"Survey Structure", true, 7},
      {"Stations Table", true, 0},
      {"Missing Location Lookups", false, 0},
      {"Orphaned Readings", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableViewerForm form(c.name);
    form.show();
    EXPECT_EQ(form.objectName(), "Form_view_table");
    EXPECT_EQ(form.windowTitle().toStdString(), std::string("Database Table : ") + c.name);
    EXPECT_EQ(form.allowEditButton()->isVisible(), c.editing_shown);
    EXPECT_EQ(form.model()->rowCount(), c.rows);
    ASSERT_GT(form.model()->columnCount(), 1);
    EXPECT_EQ(form.model()->headerData(0, Qt::Horizontal).toString().toStdString(),
              form.viewer().field_names()[0]);
  }
  const TableViewerForm structure("Survey Structure");
  EXPECT_EQ(structure.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(TableViewerFormTest, RowsAreReadAsTheGridScrollsAndAMoveHighlightsTheWholeRecord) {
  add_rows("Long Table", 3000);
  TableViewerForm form("Long Table");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const int first_read = form.model()->rowCount();
  EXPECT_GT(first_read, 0);
  EXPECT_LT(first_read, 3000) << "rows are read as they are shown";
  // The first record is the data control's: its row is selected across every column.
  const auto selected_rows = [&] {
    std::set<int> rows;
    for (const QModelIndex& i : form.grid()->selectionModel()->selectedIndexes())
      rows.insert(i.row());
    return rows;
  };
  EXPECT_EQ(selected_rows(), std::set<int>{0});
  EXPECT_EQ(form.grid()->selectionModel()->selectedIndexes().size(), 3);

  form.navigationButton(2)->click();
  form.navigationButton(2)->click();
  EXPECT_EQ(selected_rows(), std::set<int>{2});
  EXPECT_EQ(form.grid()->selectionModel()->selectedIndexes().size(), 3);
  EXPECT_EQ(form.grid()->currentIndex(), form.model()->index(2, 0));

  // A scroll closes an open edit box.
  QScrollBar* bar = form.grid()->verticalScrollBar();
  form.allowEditButton()->click();
  click_cell(form, 0, 1);
  ASSERT_TRUE(form.editBox()->isVisible());
  bar->setValue(bar->value() + 3);
  EXPECT_FALSE(form.editBox()->isVisible());

  // Scrolling to the end reads further rows.
  for (int i = 0; i < 50 && form.model()->canFetchMore(QModelIndex()); ++i) {
    bar->setValue(bar->maximum());
    QApplication::processEvents();
  }
  EXPECT_GT(form.model()->rowCount(), first_read);

  // The last record: every row read, its row selected and shown.
  form.navigationButton(3)->click();
  EXPECT_EQ(form.model()->rowCount(), 3000);
  EXPECT_EQ(selected_rows(), std::set<int>{2999});
  const QRect last = form.grid()->visualRect(form.model()->index(2999, 0));
  EXPECT_TRUE(form.grid()->viewport()->rect().intersects(last));
  form.navigationButton(0)->click();
  EXPECT_EQ(selected_rows(), std::set<int>{0});
  EXPECT_TRUE(form.grid()->viewport()->rect().intersects(
      form.grid()->visualRect(form.model()->index(0, 0))));
}

TEST_F(TableViewerFormTest, ATypedEditReachesTheClickedRowsRecord) {
  add_rows("Edited Table", 6);  // rows 1 and 2 share N = 1
  TableViewerForm form("Edited Table");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Editing is off until "Start Editing".
  click_cell(form, 2, 1);
  EXPECT_FALSE(form.editBox()->isVisible());
  form.allowEditButton()->click();
  EXPECT_EQ(form.allowEditButton()->text(), "Stop Editing");
  // The first column never opens the box.
  click_cell(form, 2, 0);
  EXPECT_FALSE(form.editBox()->isVisible());

  click_cell(form, 2, 1);
  ASSERT_TRUE(form.editBox()->isVisible());
  EXPECT_EQ(form.editBox()->text(), "name 2");
  form.editBox()->selectAll();
  QTest::keyClicks(form.editBox(), "O'Brien");
  QTest::keyClick(form.editBox(), Qt::Key_Return);
  EXPECT_FALSE(form.editBox()->isVisible());
  EXPECT_EQ(text_at(form, 2, 1), "O'Brien");
  auto rs = db().OpenRecordset("SELECT Name FROM [Edited Table] WHERE N = 1 ORDER BY Name");
  std::vector<std::string> names;
  for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.Fields(0).value().as_text());
  EXPECT_EQ(names, (std::vector<std::string>{"name 1", "O'Brien"}));

  // A number that is not one is refused; the grid keeps its text.
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  click_cell(form, 4, 2);
  ASSERT_TRUE(form.editBox()->isVisible());
  form.editBox()->selectAll();
  QTest::keyClicks(form.editBox(), "abc");
  QTest::keyClick(form.editBox(), Qt::Key_Return);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The new value is not valid"});
  EXPECT_EQ(text_at(form, 4, 2), "2");

  // Enter without typing stores nothing and leaves the box open.
  click_cell(form, 5, 2);
  ASSERT_TRUE(form.editBox()->isVisible());
  QTest::keyClick(form.editBox(), Qt::Key_Return);
  EXPECT_TRUE(form.editBox()->isVisible());
  EXPECT_EQ(text_at(form, 5, 2), "2.5");
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

TEST_F(TableViewerFormTest, TheStoredSizeIsTakenAndDoneAloneWritesIt) {
  const QSize design = pixels_of(mainwin::table_form_design_size);
  struct Case {
    const char* stored;
    bool taken;
  };
  const Case cases[] = {{"15000;8000", true}, {"15000;5000", false}, {"abc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store_size(c.stored);
    TableViewerForm form("Survey Structure");
    const QSize expected = c.taken ? pixels_of({15000, 8000}) : design;
    EXPECT_EQ(form.size(), expected);
    // Closed any other way than Done: the stored text stays.
    form.show();
    form.reject();
    EXPECT_EQ(stored_size(), c.stored);
  }
  TableViewerForm form("Survey Structure");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.resize(pixels_of({14000, 7000}));
  QApplication::processEvents();
  form.doneButton()->click();
  const mainwin::TwipsSize written = twips_of(form.size());
  EXPECT_EQ(stored_size(), mainwin::table_form_size_text(written));
}

TEST_F(TableViewerFormTest, ASmallerWindowSpringsBackAndTheControlsFollowTheSize) {
  TableViewerForm form("Survey Structure");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QSize design = form.size();
  form.resize(design.width() / 2, design.height() + 50);
  QApplication::processEvents();
  EXPECT_EQ(form.size(), design);

  const QSize larger = pixels_of({16000, 9000});
  form.resize(larger);
  QApplication::processEvents();
  ASSERT_EQ(form.size(), larger);
  const mainwin::TwipsSize twips = twips_of(larger);
  const auto px = [](double x) { return pixels_of({x, x}).width(); };
  const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  const QRect grid = form.grid()->geometry();
  EXPECT_TRUE(near(grid.left(), px(30)));
  EXPECT_TRUE(near(grid.top(), px(30)));
  EXPECT_TRUE(near(grid.width(), pixels_of({twips.width - 60, 1}).width())) << grid.width();
  EXPECT_TRUE(near(grid.height(), pixels_of({1, twips.height - 1125}).height())) << grid.height();
  const int buttons_top = pixels_of({1, twips.height - 960}).height();
  EXPECT_TRUE(near(form.allowEditButton()->y(), buttons_top));
  EXPECT_TRUE(near(form.doneButton()->y(), buttons_top));
  EXPECT_TRUE(near(form.dataControl()->y(), buttons_top));
  EXPECT_TRUE(near(form.allowEditButton()->x(), pixels_of({twips.width - 3860, 1}).width()));
  EXPECT_TRUE(near(form.doneButton()->x(), pixels_of({twips.width - 1550, 1}).width()));
}

TEST_F(TableViewerFormTest, TheViewTableMenuOpensTheViewerOnItsItems) {
  DatabaseForm main_form;
  MainWindowShell shell(main_form);
  auto* menu = main_form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_view_table"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "View Table");
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), static_cast<qsizetype>(mainwin::kViewTableItems.size()));
  for (qsizetype i = 0; i < items.size(); ++i)
    EXPECT_EQ(items[i]->text().toStdString(), mainwin::kViewTableItems[static_cast<size_t>(i)]);
  EXPECT_FALSE(menu->menuAction()->isVisible());
  shell.show_database_menus(true);
  EXPECT_TRUE(menu->menuAction()->isVisible());

  install_table_viewer(&main_form);
  std::string shown_title;
  std::function<void()> finish_shown = [&] {
    auto* shown = qobject_cast<TableViewerForm*>(QApplication::activeModalWidget());
    if (shown == nullptr) {
      QTimer::singleShot(10, finish_shown);
      return;
    }
    shown_title = shown->windowTitle().toStdString();
    shown->doneButton()->click();
  };
  QTimer::singleShot(0, finish_shown);
  items[1]->trigger();  // "Survey Structure"
  EXPECT_EQ(shown_title, "Database Table : Survey Structure");
  EXPECT_NE(stored_size(), "<none>");
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
}  // namespace orvex::mainwin_qt
