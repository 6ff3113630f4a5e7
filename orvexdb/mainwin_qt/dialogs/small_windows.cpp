#include "mainwin_qt/dialogs/small_windows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "mainwin_qt/dialogs/file_environment_form.h"
#include "qelfile/file_view.h"

namespace orvex::mainwin_qt {

FileViewerForm::FileViewerForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form_file_view");
  setWindowTitle("File Viewer");
  setAttribute(Qt::WA_DeleteOnClose);
  file_view_frame_ = new QFrame(this);
  file_view_frame_->setObjectName("Frame_file_view");
  auto* view_layout = new QVBoxLayout(file_view_frame_);
  view_layout->setContentsMargins(0, 0, 0, 0);
  file_view_ = new qel::FileView(file_view_frame_);
  file_view_->setObjectName("qzFileView");
  view_layout->addWidget(file_view_);
  report_frame_ = new QFrame(this);
  report_frame_->setObjectName("Frame_report");
  auto* report_layout = new QVBoxLayout(report_frame_);
  progress_ = new QPlainTextEdit(report_frame_);
  progress_->setObjectName("Text_progress");
  progress_->setReadOnly(true);
  report_layout->addWidget(progress_);
  file_view_frame_->hide();
  report_frame_->hide();

  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_done");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(file_view_frame_, 1);
  layout->addWidget(report_frame_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(done_);
  layout->addLayout(buttons);
  connect(done_, &QPushButton::clicked, this, &QWidget::close);
}

DataSourcePrompt::DataSourcePrompt(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPrompt");
  setWindowTitle("DataSource Type");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Indicate the DataSource Type", this));
  ado_ = new QRadioButton("ADO (ODBC)", this);
  dao_ = new QRadioButton("DAO (Access Database *.mdb)", this);
  ado_->setObjectName("optDataSource_0");
  dao_->setObjectName("optDataSource_1");
  ado_->setChecked(true);
  layout->addWidget(ado_);
  layout->addWidget(dao_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("&OK", this);
  ok_->setObjectName("cmdOK");
  ok_->setDefault(true);
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("cmdCancel");
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] {
    pCancel = false;
    hide();
    done(QDialog::Accepted);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    pCancel = true;
    hide();
    done(QDialog::Rejected);
  });
}

int DataSourcePrompt::selectedSource() const { return dao_->isChecked() ? 1 : 0; }

WhatsNewForm::WhatsNewForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Whatsnew");
  setWindowTitle("vorlund System Files");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* frame = new QFrame(this);
  auto* frame_layout = new QVBoxLayout(frame);
  report_ = new QPlainTextEdit(frame);
  report_->setObjectName("RichText_file_path");
  report_->setReadOnly(true);
  modules_ = new QListWidget(frame);
  modules_->setObjectName("List_DLL");
  modules_->hide();
  frame_layout->addWidget(report_);
  frame_layout->addWidget(modules_);
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_done_whats_new");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(done_);
  layout->addLayout(buttons);
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
}

FileViewerForm* SmallWindowCommands::menu_file_view() {
  FileViewerForm* viewer = viewer_.data();
  if (!viewer) {
    viewer = new FileViewerForm(main_window_);
    viewer_ = viewer;
  }
  viewer->fileViewFrame()->show();
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

void SmallWindowCommands::menu_system_files() {
  FileEnvironmentForm form(main_window_);
  form.exec();
}

}  // namespace orvex::mainwin_qt
