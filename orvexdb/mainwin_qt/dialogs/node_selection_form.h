// Form_select_node ("Select the Node"): the survey tree, the new child's name and
// description, Cancel and Done. The checks are NodeSelectionDialog's.
#pragma once

#include "mainwin/node_commands/node_selection_dialog.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QShowEvent;
namespace qel {
class VBTreeView;
}

namespace orvex::mainwin_qt {

class NodeSelectionForm : public QDialog {
  Q_OBJECT

 public:
  // Fills the tree from the open database's [Survey Structure].
  explicit NodeSelectionForm(QWidget* parent = nullptr);
  ~NodeSelectionForm() override;

  qel::VBTreeView* tree() const { return tree_; }
  QLineEdit* childNameBox() const { return child_name_; }
  QLineEdit* descriptionBox() const { return description_; }
  QPushButton* doneButton() const { return done_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  // The load leaves the last node in view: the tree opens at its top instead.
  void showEvent(QShowEvent* event) override;

 private:
  qel::VBTreeView* tree_;
  QFrame* new_node_frame_;
  QLineEdit* child_name_;
  QLineEdit* description_;
  QPushButton* cancel_;
  QPushButton* done_;
  std::unique_ptr<mainwin::SelectionTree> tree_view_;
  std::unique_ptr<mainwin::NodeSelectionDialog> dialog_;
};

// Installs this form as the dialog that select_or_create_node shows.
void install_node_selection_dialog(QWidget* main_window);

}  // namespace orvex::mainwin_qt
