// The small windows of the main program: the file viewer, the data-source prompt and
// the empty system-files window; and the menu commands that open them.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QListWidget;
namespace qel {
class FileView;
}

namespace orvex::mainwin_qt {

// Form_file_view ("File Viewer"): the file view control, or a progress report face.
class FileViewerForm : public QWidget {
  Q_OBJECT

 public:
  explicit FileViewerForm(QWidget* parent = nullptr);
  QFrame* fileViewFrame() const { return file_view_frame_; }
  QFrame* reportFrame() const { return report_frame_; }
  qel::FileView* fileView() const { return file_view_; }
  QPlainTextEdit* progressText() const { return progress_; }
  QPushButton* doneButton() const { return done_; }

 private:
  QFrame* file_view_frame_;
  QFrame* report_frame_;
  qel::FileView* file_view_;
  QPlainTextEdit* progress_;
  QPushButton* done_;
};

// frmPrompt ("DataSource Type"): OK clears pCancel, Cancel sets it; the caller reads it
// and the chosen option after the modal show.
class DataSourcePrompt : public QDialog {
  Q_OBJECT

 public:
  explicit DataSourcePrompt(QWidget* parent = nullptr);
  bool pCancel = true;
  // 0 "ADO (ODBC)", 1 "DAO (Access Database *.mdb)".
  int selectedSource() const;
  QRadioButton* sourceOption(int index) const { return index == 0 ? ado_ : dao_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QRadioButton* ado_;
  QRadioButton* dao_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Whatsnew ("vorlund System Files"): a report box without content of its own.
class WhatsNewForm : public QDialog {
  Q_OBJECT

 public:
  explicit WhatsNewForm(QWidget* parent = nullptr);
  QPlainTextEdit* reportBox() const { return report_; }
  QPushButton* doneButton() const { return done_; }

 private:
  QPlainTextEdit* report_;
  QListWidget* modules_;
  QPushButton* done_;
};

// The File and About menu commands of these windows.
class SmallWindowCommands {
 public:
  explicit SmallWindowCommands(QWidget* main_window) : main_window_(main_window) {}
  // "View a file": the one file viewer, shown beside the main window with its file face.
  FileViewerForm* menu_file_view();
  // "System Files": the file-environment check, modally.
  void menu_system_files();
  FileViewerForm* fileViewer() const { return viewer_; }

 private:
  QWidget* main_window_;
  QPointer<FileViewerForm> viewer_;
};

}  // namespace orvex::mainwin_qt
