// The drillhole imports in the main window's "Import Data" menu: both items are there
// under their names and each asks for its own file.
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include "desktop/desktop.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

// Keeps the titles it is asked with and answers Cancel.
class DrillholeMenuDialogs : public kestrine::desktop::FileDialogs {
 public:
  std::vector<std::string> titles;
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& request) override {
    titles.push_back(request.title);
    return std::nullopt;
  }
};

TEST(DrillholeImportMenu, ImportDataHoldsBothItemsAndEachAsksForItsFile) {
  DatabaseForm form;
  MainWindowShell shell(form);
  auto* import_menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_import"));
  ASSERT_NE(import_menu, nullptr);
  auto dialogs = std::make_shared<DrillholeMenuDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  struct Item {
    const char* name;
    const char* caption;
    const char* title;
  };
  for (const Item& item :
       {Item{"menu_import_drillhole_collars", "Drillhole Collars", "Select Drillhole Collar File"},
        Item{"menu_import_downhole_electrodes", "Downhole Electrodes",
             "Select Downhole Electrode Location File"}}) {
    SCOPED_TRACE(item.name);
    auto* action = import_menu->findChild<QAction*>(QString::fromLatin1(item.name));
    if (action == nullptr) {
      for (QAction* a : import_menu->actions())
        if (a->objectName() == QString::fromLatin1(item.name)) action = a;
    }
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), item.caption);
    dialogs->titles.clear();
    action->trigger();
    EXPECT_EQ(dialogs->titles, std::vector<std::string>{item.title});
  }
  kestrine::desktop::install_file_dialogs(previous);
}

}  // namespace
}  // namespace orvex::mainwin_qt
