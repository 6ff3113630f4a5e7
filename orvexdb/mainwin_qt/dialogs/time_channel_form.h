// TimeChannels ("Time Channel Information"): the window grid with its in-place width
// editor, the first delay and chargeability interval, the stored sets with Rename and
// Delete, and the File menu. The behaviour is TimeChannelDialog's.
#pragma once

#include <QDialog>

#include "mainwin/dialogs/time_channel_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QAction;

namespace orvex::mainwin_qt {

class TimeChannelForm : public QDialog {
  Q_OBJECT

 public:
  explicit TimeChannelForm(kestrine::dao::Database& database, QWidget* parent = nullptr);

  mainwin::TimeChannelDialog& dialog() { return dialog_; }
  QLineEdit* firstDelayBox() const { return first_delay_; }
  QLineEdit* mxStartBox() const { return mx_start_; }
  QLineEdit* mxEndBox() const { return mx_end_; }
  QTableWidget* grid() const { return grid_; }
  QLineEdit* widthEditor() const { return editor_; }
  QComboBox* setList() const { return sets_; }
  QPushButton* renameButton() const { return rename_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* doneButton() const { return done_; }
  QPushButton* cancelButton() const { return cancel_; }
  QAction* saveAction(int index) const { return index == 0 ? save_default_ : save_definitions_; }

  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fromDialog();
  void showGrid();
  void placeEditor();

  mainwin::TimeChannelDialog dialog_;
  QLineEdit* number_of_windows_;
  QLineEdit* first_delay_;
  QLineEdit* mx_start_;
  QLineEdit* mx_end_;
  QTableWidget* grid_;
  QLineEdit* editor_;
  QComboBox* sets_;
  QPushButton* rename_;
  QPushButton* delete_;
  QPushButton* cancel_;
  QPushButton* done_;
  QAction* save_default_;
  QAction* save_definitions_;
  bool cancelled_by_button_ = false;
};

}  // namespace orvex::mainwin_qt
