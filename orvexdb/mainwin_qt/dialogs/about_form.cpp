#include "mainwin_qt/dialogs/about_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "mainwin/shell/about_box.h"
#include "mainwin_qt/dialogs/memory_monitor_form.h"
#include "util/runtime/program_version.h"

namespace orvex::mainwin_qt {

AboutForm::AboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAbout");
  setWindowTitle(QString("About ") + util::program_title);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  auto* picture = new QLabel(this);
  picture->setObjectName("Image1");
  picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
  picture->setScaledContents(true);
  picture->setFixedSize(64, 64);
  title_ = new QLabel(util::program_title, this);
  title_->setObjectName("lblTitle");
  QFont big = title_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.6);
  title_->setFont(big);
  version_ = new QLabel(QString::fromStdString(mainwin::about_version_line()), this);
  version_->setObjectName("lblVersion");

  auto* upper = new QHBoxLayout;
  upper->addWidget(picture, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->addWidget(title_);
  titles->addWidget(version_);
  titles->addStretch();
  upper->addLayout(titles, 1);

  find_panel_ = new QFrame(this);
  find_panel_->setObjectName("Frame_find_file_in_path");
  auto* find_layout = new QVBoxLayout(find_panel_);
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(new QLabel("File Name", find_panel_));
  file_name_ = new QLineEdit(find_panel_);
  file_name_->setObjectName("Text_file_name");
  name_row->addWidget(file_name_, 1);
  find_ = new QPushButton("Check if File is in PATH", find_panel_);
  find_->setObjectName("Command_find_file_in_path");
  name_row->addWidget(find_);
  find_layout->addLayout(name_row);
  file_path_ = new QLineEdit(find_panel_);
  file_path_->setObjectName("Text_file_path");
  file_path_->setReadOnly(true);
  find_layout->addWidget(file_path_);
  find_panel_->hide();

  auto* bottom = new QFrame(this);
  bottom->setObjectName("Frame_bottom");
  auto* bottom_layout = new QVBoxLayout(bottom);
  auto line = [bottom] {
    auto* l = new QFrame(bottom);
    l->setFrameShape(QFrame::HLine);
    return l;
  };
  bottom_layout->addWidget(line());
  auto* notice = new QLabel(
      QString("Warning: this program is protected by copyright law. Unauthorised copying or "
              "distribution of it, or of any part of it, is not permitted."),
      bottom);
  notice->setWordWrap(true);
  bottom_layout->addWidget(notice);
  bottom_layout->addWidget(line());
  auto* buttons = new QHBoxLayout;
  find_panel_button_ = new QPushButton("Find File in PATH ...", bottom);
  find_panel_button_->setCheckable(true);
  memory_status_ = new QPushButton("Memory Status", bottom);
  memory_status_->setObjectName("Command_memory_status");
  memory_status_->hide();
  system_info_ = new QPushButton("System Info ...", bottom);
  system_info_->setObjectName("Command_SystemInfo");
  done_ = new QPushButton("Done", bottom);
  done_->setObjectName("Command_Done");
  done_->setDefault(true);
  buttons->addWidget(find_panel_button_);
  buttons->addWidget(memory_status_);
  buttons->addStretch();
  buttons->addWidget(system_info_);
  buttons->addWidget(done_);
  bottom_layout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(upper);
  layout->addWidget(find_panel_);
  layout->addWidget(bottom);

  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  connect(system_info_, &QPushButton::clicked, this, [] { mainwin::StartSysInfo(); });
  connect(find_, &QPushButton::clicked, this, &AboutForm::findFileInPath);
  connect(find_panel_button_, &QPushButton::toggled, find_panel_, &QWidget::setVisible);
  connect(memory_status_, &QPushButton::clicked, this, [this] {
    MemoryMonitorForm monitor(this);
    monitor.exec();
  });
}

void AboutForm::findFileInPath() {
  file_path_->clear();
  file_path_->setText(
      QString::fromStdString(mainwin::about_find_file(file_name_->text().toStdString())));
}

}  // namespace orvex::mainwin_qt
