// Wires the main window's survey tree, file list, node panel and the "Current Node" and
// "Current File" menus to the survey-tree commands of the core, and installs the tree
// the display and the commands work on.
#pragma once

#include "commands/survey_tree_services.h"
#include "commands/survey_tree_view.h"

#include <QObject>

#include <memory>

class QMenu;
namespace qel {
class VBTreeView;
}

namespace orvex::mainwin_qt {

class DatabaseForm;

class SurveyTreeWiring : public QObject {
 public:
  // Adds the node items to `node_menu` (the window's "Current Node" menu). The tree's
  // clicks and check boxes show the nodes through `services`.
  SurveyTreeWiring(
      DatabaseForm& form, QMenu* node_menu,
      commands::SurveyTreeServices services = commands::program_survey_tree_services());
  ~SurveyTreeWiring() override;

  QMenu* fileMenu() const { return file_menu_; }

 private:
  void add_node_items(QMenu* node_menu);

  DatabaseForm& form_;
  qel::VBTreeView* tree_ = nullptr;
  qel::VBTreeView* file_list_ = nullptr;
  std::unique_ptr<commands::SurveyTreeView> view_;
  QMenu* node_menu_ = nullptr;
  QMenu* file_menu_ = nullptr;
  commands::SurveyTreeServices services_;
};

}  // namespace orvex::mainwin_qt
