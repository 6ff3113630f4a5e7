// Form_SQL_threshold ("Apply SQL threhholds"): the condition box, the column list with
// "Paste Name", the action boxes, the test and apply buttons, the count and the help
// frame. The behaviour is SqlThresholdWindow's.
#pragma once

#include "thresholds/sql_threshold_window.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvex::mainwin_qt {

class SqlThresholdForm : public QDialog {
  Q_OBJECT

 public:
  explicit SqlThresholdForm(QWidget* parent = nullptr);

  thresholds::SqlThresholdWindow& window() { return window_; }
  QPlainTextEdit* queryBox() const { return query_; }
  QComboBox* dataNames() const { return names_; }
  QPushButton* pasteButton() const { return paste_; }
  QCheckBox* actionBox(int pair, int index) const {
    return actions_[static_cast<size_t>(pair * 2 + index)];
  }
  QCheckBox* deleteBox() const { return delete_; }
  QPushButton* queryButton(int index) const { return query_buttons_[static_cast<size_t>(index)]; }
  QLineEdit* countBox() const { return count_; }
  QFrame* helpFrame() const { return help_frame_; }
  QComboBox* helpPages() const { return help_pages_; }

 private:
  // The controls into the window's state and back.
  void toWindow();
  void fromWindow();
  void showHelpPage(int page);

  thresholds::SqlThresholdWindow window_;
  QPlainTextEdit* query_;
  QComboBox* names_;
  QPushButton* paste_;
  std::array<QCheckBox*, 8> actions_{};
  QCheckBox* delete_;
  std::array<QPushButton*, 2> query_buttons_{};
  QLineEdit* count_;
  QFrame* help_frame_;
  QComboBox* help_pages_;
  QLabel* help_heading_;
  QLabel* help_text_;
};

// Installs this form as the window "Apply SQL query" opens.
void install_sql_threshold_dialog(QWidget* main_window);

}  // namespace orvex::mainwin_qt
