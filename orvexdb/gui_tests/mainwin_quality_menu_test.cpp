// The quality-control menus and the SQL threshold window as forms: the menus hold the
// threshold, flag, SQL and window-set commands with the undo item first in the threshold
// menu, the undo item follows the core's state, and the SQL window's controls reach
// its behaviour.
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"
#include "mainwin_qt/quality/quality_menu_wiring.h"
#include "mainwin_qt/quality/sql_threshold_form.h"

#include "commands/quality_commands_state.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

std::vector<QAction*> named(const QWidget* root, const char* name) {
  std::vector<QAction*> found;
  for (QAction* a : root->findChildren<QAction*>(QString::fromLatin1(name))) found.push_back(a);
  return found;
}

TEST(QualityMenu, MenusHoldTheCommands) {
  DatabaseForm form;
  MainWindowShell shell(form);
  auto* node_menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_current_node"));
  auto* threshold = form.findChild<QMenu*>(QStringLiteral("menu_threshold"));
  ASSERT_NE(node_menu, nullptr);
  ASSERT_NE(threshold, nullptr);
  const QList<QAction*> items = threshold->actions();
  ASSERT_EQ(items.size(), 20);
  EXPECT_EQ(items[0]->text().toStdString(), "Undo last threshold operation");
  EXPECT_EQ(items[9]->text().toStdString(), "Resisitivity range");
  EXPECT_EQ(items[19]->text().toStdString(), "Percentage of maximum coupling");
  EXPECT_FALSE(items[0]->isEnabled());
  commands::enable_threshold_undo(true);
  EXPECT_TRUE(items[0]->isEnabled());
  commands::enable_threshold_undo(false);
  EXPECT_FALSE(items[0]->isEnabled());
  commands::enable_threshold_undo(true);
  shell.show_database_menus(true);  // a database opened
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_FALSE(commands::quality_commands_state().threshold_undo_enabled);
  // The undo item left the Database menu for the threshold menu.
  auto* database = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_database"));
  ASSERT_NE(database, nullptr);
  EXPECT_FALSE(database->actions().contains(items[0]));
  EXPECT_EQ(named(&form, "menu_turn_flags_on").size(), 5u);
  EXPECT_EQ(named(&form, "menu_turn_flags_off").size(), 5u);
  EXPECT_EQ(named(&form, "menu_SQL").size(), 1u);
  EXPECT_EQ(named(&form, "menu_time_windows").size(), 4u);
  EXPECT_NE(commands::quality_commands_state().tree, nullptr);
  EXPECT_TRUE(static_cast<bool>(commands::quality_commands_state().services.show_sql_threshold));
}

TEST(SqlThresholdForm, PasteAndHelpThroughTheControls) {
  SqlThresholdForm form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Apply SQL threhholds");
  form.queryBox()->setPlainText(QStringLiteral("ABS() > 1"));
  QTextCursor cursor = form.queryBox()->textCursor();
  cursor.setPosition(4);
  form.queryBox()->setTextCursor(cursor);
  form.dataNames()->setCurrentIndex(1);
  form.pasteButton()->click();
  EXPECT_EQ(form.queryBox()->toPlainText().toStdString(), "ABS(PrimaryVoltage) > 1");
  EXPECT_EQ(form.queryBox()->textCursor().position(), 18);

  form.actionBox(2, 1)->setChecked(true);
  form.actionBox(3, 1)->setChecked(true);
  // An empty condition does nothing: the state is only read when a button runs.
  form.queryBox()->setPlainText(QStringLiteral("  "));
  form.queryButton(1)->click();
  EXPECT_EQ(form.window().set_list(), "UseIP = No, DataMask = 1");

  EXPECT_TRUE(form.helpFrame()->isHidden());
  form.findChild<QPushButton*>(QStringLiteral("Command_help_query"))->click();
  EXPECT_FALSE(form.helpFrame()->isHidden());
  form.helpPages()->setCurrentIndex(2);
  EXPECT_EQ(form.window().Combo_sql, 2);
  form.findChild<QPushButton*>(QStringLiteral("Command_done_help"))->click();
  EXPECT_TRUE(form.helpFrame()->isHidden());
}

}  // namespace
}  // namespace orvex::mainwin_qt
