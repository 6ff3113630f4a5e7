// frmAbout: the program's picture, title and version, the system information button
// and a panel that looks a file up along PATH.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace orvex::mainwin_qt {

class AboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit AboutForm(QWidget* parent = nullptr);

  QLabel* titleLabel() const { return title_; }
  QLabel* versionLabel() const { return version_; }
  QPushButton* systemInfoButton() const { return system_info_; }
  QPushButton* doneButton() const { return done_; }
  // The file search panel, shown by its own button.
  QPushButton* findPanelButton() const { return find_panel_button_; }
  QFrame* findPanel() const { return find_panel_; }
  QLineEdit* fileNameBox() const { return file_name_; }
  QPushButton* findButton() const { return find_; }
  QLineEdit* filePathBox() const { return file_path_; }
  QPushButton* memoryStatusButton() const { return memory_status_; }

 private:
  void findFileInPath();

  QLabel* title_;
  QLabel* version_;
  QPushButton* system_info_;
  QPushButton* done_;
  QPushButton* find_panel_button_;
  QFrame* find_panel_;
  QLineEdit* file_name_;
  QPushButton* find_;
  QLineEdit* file_path_;
  QPushButton* memory_status_;
};

}  // namespace orvex::mainwin_qt
