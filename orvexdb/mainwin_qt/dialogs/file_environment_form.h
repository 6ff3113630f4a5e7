// Form_find_file ("Check File Environment"): the program's folders and the reports of
// the file-environment check, which can be copied to the clipboard.
#pragma once

#include <QDialog>
#include <array>

#include "mainwin/diagnostics/file_environment.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QListWidget;

namespace orvex::mainwin_qt {

class FileEnvironmentForm : public QDialog {
  Q_OBJECT

 public:
  explicit FileEnvironmentForm(QWidget* parent = nullptr,
                               mainwin::PathSources sources = mainwin::system_path_sources());

  mainwin::FileEnvironmentCheck& check() { return check_; }
  QLineEdit* currentFolderBox() const { return cwd_; }
  QLineEdit* programFolderBox() const { return app_folder_; }
  QLineEdit* programDataBox() const { return common_app_; }
  QLineEdit* fileNameBox() const { return file_name_; }
  QPushButton* reportButton(int index) const { return buttons_[static_cast<size_t>(index)]; }
  QPlainTextEdit* reportBox() const { return report_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* doneButton() const { return done_; }

 private:
  void run(int index);

  mainwin::FileEnvironmentCheck check_;
  QLineEdit* cwd_;
  QLineEdit* app_folder_;
  QLineEdit* common_app_;
  QLineEdit* file_name_;
  std::array<QPushButton*, 4> buttons_{};
  QPlainTextEdit* report_;
  QListWidget* modules_;
  QPushButton* copy_;
  QPushButton* done_;
};

}  // namespace orvex::mainwin_qt
