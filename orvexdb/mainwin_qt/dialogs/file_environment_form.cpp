#include "mainwin_qt/dialogs/file_environment_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::mainwin_qt {

namespace {
// The report's lines end with a lone CR; the box shows them as lines.
QString shown_text(const std::string& report) {
  QString text = QString::fromStdString(report);
  text.replace('\r', '\n');
  return text;
}
}  // namespace

FileEnvironmentForm::FileEnvironmentForm(QWidget* parent, mainwin::PathSources sources)
    : QDialog(parent), check_(std::move(sources)) {
  setObjectName("Form_find_file");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* form = new QFormLayout;
  cwd_ = new QLineEdit(this);
  cwd_->setObjectName("Text_CWD");
  app_folder_ = new QLineEdit(this);
  app_folder_->setObjectName("Text_app_folder");
  common_app_ = new QLineEdit(this);
  common_app_->setObjectName("Text_WindowsCommonAppDir");
  file_name_ = new QLineEdit(this);
  file_name_->setObjectName("Text_file_name");
  form->addRow("CWD", cwd_);
  form->addRow("App folder", app_folder_);
  form->addRow("Common App", common_app_);
  form->addRow("File Name", file_name_);

  auto* grid = new QGridLayout;
  const char* captions[] = {"Check if File is in PATH", "Display vorlund Files",
                            "Display All Path Folders", "Display Registry keys"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setObjectName(QString("Command_find_file_in_path_%1").arg(i));
    buttons_[static_cast<size_t>(i)] = b;
    grid->addWidget(b, i / 2, i % 2);
    connect(b, &QPushButton::clicked, this, [this, i] { run(i); });
  }

  report_ = new QPlainTextEdit(this);
  report_->setObjectName("RichText_file_path");
  report_->setReadOnly(true);
  report_->setLineWrapMode(QPlainTextEdit::NoWrap);
  report_->setMinimumSize(560, 300);
  modules_ = new QListWidget(this);
  modules_->setObjectName("List_DLL");
  modules_->hide();

  auto* buttons = new QHBoxLayout;
  copy_ = new QPushButton("Copy Text", this);
  copy_->setObjectName("Command_copy_text");
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_done");
  buttons->addWidget(copy_);
  buttons->addStretch();
  buttons->addWidget(done_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(grid);
  layout->addWidget(report_, 1);
  layout->addWidget(modules_);
  layout->addLayout(buttons);

  connect(copy_, &QPushButton::clicked, this, [this] {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(check_.report()));
  });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);

  const mainwin::FileEnvironmentFolders folders = check_.load();
  setWindowTitle(QString::fromStdString(folders.caption));
  cwd_->setText(QString::fromStdString(folders.current_folder));
  app_folder_->setText(QString::fromStdString(folders.program_folder));
  common_app_->setText(QString::fromStdString(folders.program_data_folder));
}

void FileEnvironmentForm::run(int index) {
  check_.button(index, file_name_->text().toStdString());
  report_->setPlainText(shown_text(check_.report()));
}

}  // namespace orvex::mainwin_qt
