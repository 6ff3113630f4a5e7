// Wires the quality-control commands into the main window's menus: "Threshold using
// ..." (with the undo item), "Set Flags" > "On" / "Off" and "Apply SQL query" in the
// "Current Node" menu, "Define Time Windows" in the "Database" menu; and installs the
// window services those commands call.
#pragma once

#include "commands/survey_tree_view.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;

namespace orvex::mainwin_qt {

class DatabaseForm;

class QualityMenuWiring : public QObject {
 public:
  // `undo` is the window's "Undo last threshold operation" item; it becomes item 0 of
  // the threshold menu.
  QualityMenuWiring(DatabaseForm& form, QMenu* database_menu, QMenu* node_menu, QAction* undo);
  ~QualityMenuWiring() override;

  QMenu* thresholdMenu() const { return threshold_menu_; }

 private:
  // The captions of the rules that follow the data type shown.
  void update_threshold_captions();

  DatabaseForm& form_;
  std::unique_ptr<commands::SurveyTreeView> view_;
  QMenu* threshold_menu_ = nullptr;
  QList<QAction*> rule_items_;
};

}  // namespace orvex::mainwin_qt
