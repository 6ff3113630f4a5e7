// "Select elevation grid" on screen: the chosen grid's name in its box after the file
// dialog, and the main window's items for the grid import and the transform entries.
#include "mainwin_qt/import/select_grid_form.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include "desktop/desktop.h"
#include "mainwin/database/transform_commands.h"
#include "util/runtime/program_folders.h"

#include "../tests/support/test_data.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

// Answers each file dialog with the next path, keeping the titles it was asked with.
class TopoGridDialogs : public kestrine::desktop::FileDialogs {
 public:
  std::vector<std::string> titles;
  std::vector<std::string> answers;
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& request) override {
    titles.push_back(request.title);
    if (answers.empty()) return std::nullopt;
    std::vector<std::string> chosen{answers.front()};
    answers.erase(answers.begin());
    return chosen;
  }
};

QAction* menu_action(QMenu* menu, const char* name, int index = -1) {
  for (QAction* a : menu->actions())
    if (a->objectName() == QString::fromLatin1(name) &&
        (index < 0 || a->property("Index").toInt() == index))
      return a;
  return nullptr;
}

TEST(TopoGridForm, DoubleClickChoosesTheGridAndShowsItsName) {
  util::system_folders().program_folder =
      std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
  auto dialogs = std::make_shared<TopoGridDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  const std::string grid = kestrine::testing::testdata("gdal-grids/arcinfo.asc").string();
  {
    SelectGridForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Select elevation grid");
    EXPECT_EQ(form.mapCoordinatesBox()->text().toStdString(),
              "Grid is defined in map coordinates ");
    form.show();
    dialogs->answers = {grid};
    QTest::mouseDClick(form.nameBox(), Qt::LeftButton);
    EXPECT_EQ(dialogs->titles, std::vector<std::string>{"Select Image File"});
    EXPECT_EQ(form.nameBox()->text().toStdString(), "arcinfo.asc");
    EXPECT_EQ(form.dialog().selected_path(), grid);
    EXPECT_EQ(form.dialog().description().columns, 7);

    // Cancel keeps the choice.
    form.findChild<QPushButton*>(QStringLiteral("Command_select_topo_file"))->click();
    EXPECT_EQ(form.nameBox()->text().toStdString(), "arcinfo.asc");
  }
  kestrine::desktop::install_file_dialogs(previous);
}

TEST(TopoGridForm, MainWindowHoldsTheGridImportAndTheTransformEntries) {
  DatabaseForm form;
  MainWindowShell shell(form);
  auto* import_menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_import"));
  auto* database_menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_database"));
  ASSERT_NE(import_menu, nullptr);
  ASSERT_NE(database_menu, nullptr);
  QAction* topography = menu_action(import_menu, "menu_import_topo_grid");
  ASSERT_NE(topography, nullptr);
  EXPECT_EQ(topography->text().toStdString(), "Topography Grid");
  for (int i = 0; i < static_cast<int>(mainwin::kTransformItems.size()); ++i) {
    QAction* item = menu_action(database_menu, "menu_define_transform", i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->text().toStdString(), mainwin::kTransformItems[static_cast<size_t>(i)]);
  }
}

}  // namespace
}  // namespace orvex::mainwin_qt
