// The main window's survey tree and node menu reach the tree commands: the menu holds
// the node commands, a click on a tree node shows it, a right click pops a menu up.
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"
#include "mainwin_qt/shell/survey_tree_wiring.h"

#include "commands/node_commands_state.h"
#include "display/node/node_display_state.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin/panels/survey_tree_events.h"
#include "qeltree/vb_tree_view.h"
#include "view/view_state.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

std::vector<std::string> object_names(const QMenu* menu) {
  std::vector<std::string> names;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      for (const std::string& n : object_names(a->menu())) names.push_back(n);
    } else if (!a->isSeparator()) {
      names.push_back(a->objectName().toStdString());
    }
  }
  return names;
}

TEST(SurveyTreeWiring, NodeMenuHoldsTheCommandsAndTheTreeDrivesThem) {
  DatabaseForm form;
  MainWindowShell shell(form);
  auto* node_menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_current_node"));
  ASSERT_NE(node_menu, nullptr);
  const std::vector<std::string> names = object_names(node_menu);
  for (const char* name : {"menu_create_node", "menu_move_node", "menu_delete_node",
                           "menu_delete_data_type", "menu_merge_lines"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string("menu_delete_data_type")), 9);

  EXPECT_NE(display::node_display_state().tree, nullptr) << "the display works on this tree";
  EXPECT_TRUE(commands::node_commands_state().window.popup_menu) << "the window's menus are in";

  // The tree's events on a window whose tree shows the nodes through recorded services.
  DatabaseForm window;
  std::vector<int> shown;
  std::vector<std::string> menus;
  commands::SurveyTreeServices services;
  services.save_display_selections = [] {};
  services.restore_display_selections = [] {};
  services.refresh_display = [](bool) {};
  services.display_node = [&](int32_t node, bool, int32_t&) { shown.push_back(node); };
  SurveyTreeWiring wiring(window, nullptr, services);
  commands::node_commands_state().window.popup_menu = [&](const std::string& menu) {
    menus.push_back(menu);
  };
  auto* tree = qobject_cast<qel::VBTreeView*>(window.control(mainwin::Ctl::TreeView_structure));
  ASSERT_NE(tree, nullptr);
  tree->AddNode(0, qel::VBTreeView::rLast, QStringLiteral("ID_1"), QStringLiteral("Root"));
  emit tree->NodeClick(1);
  emit tree->MouseDown(2, 0, 0, 0);
  emit tree->MouseDown(1, 0, 0, 0);
  EXPECT_EQ(shown, std::vector<int>{1});
  EXPECT_EQ(menus, std::vector<std::string>{"Current Node"});
  commands::reset_node_commands_state();
  view::view_state().current_node = -1;
}

TEST(SurveyTreeWiring, ModifyItemsAndDatabaseFixesAreInTheirMenus) {
  DatabaseForm form;
  MainWindowShell shell(form);
  auto* node_menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_current_node"));
  auto* database_menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_database"));
  ASSERT_NE(node_menu, nullptr);
  ASSERT_NE(database_menu, nullptr);
  const std::vector<std::string> node_names = object_names(node_menu);
  EXPECT_EQ(std::count(node_names.begin(), node_names.end(), std::string("menu_modify_node")), 20);
  EXPECT_EQ(
      std::count(node_names.begin(), node_names.end(), std::string("menu_set_component_name")), 1);
  const std::vector<std::string> names = object_names(database_menu);
  const std::pair<const char*, int> counts[] = {{"menu_fix_line_numbers", 2},
                                                {"menu_fix_c2", 7},
                                                {"menu_fix_TxI", 7},
                                                {"menu_fix_depths", 1}};
  for (const auto& [name, n] : counts)
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(name)), n) << name;
  // Item 18 of "Modify" is the dipole summing.
  for (QAction* a : node_menu->findChildren<QAction*>(QStringLiteral("menu_modify_node")))
    if (a->property("Index").toInt() == 18) {
      EXPECT_EQ(a->text(), QStringLiteral("Dipole summing"));
    }
}

}  // namespace
}  // namespace orvex::mainwin_qt
