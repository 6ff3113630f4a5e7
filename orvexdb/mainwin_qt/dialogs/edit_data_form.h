// Form_utility_edit_control ("Edit Data"): up to 16 fields of the edit field table in
// the edit control; "Done" takes the entered values back into the table once the
// control accepts them.
#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
namespace qel {
class EditControl;
}

namespace orvex::mainwin_qt {

class EditDataForm : public QDialog {
  Q_OBJECT

 public:
  explicit EditDataForm(QWidget* parent = nullptr);

  qel::EditControl* editControl() const { return edit_; }
  QFrame* frame() const { return frame_; }
  QPushButton* doneButton() const { return done_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Adds the fields of the table and lays the window out around them.
  void activate();
  void on_done();

  QFrame* frame_;
  qel::EditControl* edit_;
  QPushButton* cancel_;
  QPushButton* done_;
  bool activated_ = false;
};

// Installs this form as the "Edit Data" dialog of the main window's commands.
void install_edit_data_dialog(QWidget* main_window);

}  // namespace orvex::mainwin_qt
