// The flag commands are reachable from the window's menus, and the mask command has its
// window to open.
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include "commands/node_commands_state.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

std::vector<std::string> action_names(const QMenu* menu) {
  std::vector<std::string> names;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      for (const std::string& n : action_names(a->menu())) names.push_back(n);
    } else if (!a->isSeparator()) {
      names.push_back(a->objectName().toStdString());
    }
  }
  return names;
}

size_t count_in(const QMenu* menu, const std::string& name) {
  const std::vector<std::string> names = action_names(menu);
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

TEST(FlagMenus, EachCommandHasItsItems) {
  DatabaseForm form;
  MainWindowShell shell(form);
  const auto menu = [&](const char* name) {
    return form.findChild<QMenu*>(QString::fromLatin1(name));
  };
  ASSERT_NE(menu("menu_current_node"), nullptr);
  ASSERT_NE(menu("menu_current_file"), nullptr);
  EXPECT_EQ(count_in(menu("menu_current_file"), "menu_file_turn_flags_off"), 3u);
  EXPECT_EQ(count_in(menu("menu_current_file"), "menu_file_turn_flags_on"), 3u);
  EXPECT_EQ(count_in(menu("menu_current_node"), "menu_mask_dipoles"), 1u);
  EXPECT_EQ(count_in(menu("menu_database"), "menu_clear_overrides"), 1u);
  EXPECT_EQ(count_in(menu("menu_data_flags"), "menu_data_flags_save"), 2u);
  EXPECT_TRUE(commands::node_commands_state().window.show_data_mask_window);
  // Without a selected file the file commands do nothing.
  for (QAction* a : menu("menu_current_file")->findChildren<QAction*>())
    if (a->objectName().startsWith(QStringLiteral("menu_file_turn_flags"))) a->trigger();
  commands::reset_node_commands_state();
}

}  // namespace
}  // namespace orvex::mainwin_qt
