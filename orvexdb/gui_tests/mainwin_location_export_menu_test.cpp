// The location export entries of the main window's menus start the export of their
// index.
#include "tests/support/survey_db_test_support.h"

#include "mainwin/exports/location_export.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

class LocationExportMenuTest : public db::testing::SurveyDbTest {};

std::vector<QAction*> named_actions(QMenu* menu, const QString& name) {
  std::vector<QAction*> out;
  for (QAction* a : menu->actions())
    if (a->objectName() == name) out.push_back(a);
  return out;
}

TEST_F(LocationExportMenuTest, OutputDataAndCurrentNodeEntriesRunTheExportOfTheirIndex) {
  DatabaseForm main_form;
  MainWindowShell shell(main_form);
  auto* output = main_form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_output_data"));
  auto* node_output =
      main_form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_output_current_node"));
  ASSERT_NE(output, nullptr);
  ASSERT_NE(node_output, nullptr);
  EXPECT_EQ(node_output->title(), "Output the current node");

  const std::vector<QAction*> output_items =
      named_actions(output, QStringLiteral("menu_output_electrodes"));
  ASSERT_EQ(output_items.size(), mainwin::kOutputElectrodeItems.size());
  for (size_t i = 0; i < output_items.size(); ++i)
    EXPECT_EQ(output_items[i]->text().toStdString(), mainwin::kOutputElectrodeItems[i]);
  const std::vector<QAction*> node_items =
      named_actions(node_output, QStringLiteral("menu_export_current_node"));
  ASSERT_EQ(node_items.size(), mainwin::kCurrentNodeOutputItems.size());
  for (size_t i = 0; i < node_items.size(); ++i)
    EXPECT_EQ(node_items[i]->text().toStdString(), mainwin::kCurrentNodeOutputItems[i]);

  // The station file needs stations; the file has none, so each entry stops with the
  // message before any dialog.
  output_items[1]->trigger();
  node_items[3]->trigger();
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"There are no stations defined in the database",
                                      "There are no stations defined in the database"}));
}

}  // namespace
}  // namespace orvex::mainwin_qt
