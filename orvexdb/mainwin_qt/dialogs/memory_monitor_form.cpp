#include "mainwin_qt/dialogs/memory_monitor_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvex::mainwin_qt {

MemoryMonitorForm::MemoryMonitorForm(QWidget* parent, mainwin::MemoryStatusSource source)
    : QDialog(parent), monitor_(std::move(source)) {
  setObjectName("Form_MemMax");
  setWindowTitle("Maximum Memory");
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  const char* frames[] = {"Physical Memory", "Pagefile", "Virtual Memory"};
  for (int kind = 0; kind < 3; ++kind) {
    const auto k = static_cast<size_t>(kind);
    auto* box = new QGroupBox(frames[kind], this);
    auto* grid = new QGridLayout(box);
    total_[k] = new QLabel(box);
    available_[k] = new QLabel(box);
    change_[k] = new QLabel(box);
    total_[k]->setObjectName(QString("lblTotal_%1").arg(kind));
    available_[k]->setObjectName(QString("lblAvail_%1").arg(kind));
    change_[k]->setObjectName(QString("lblChange_%1").arg(kind));
    grid->addWidget(new QLabel("Total:", box), 0, 0);
    grid->addWidget(total_[k], 0, 1);
    grid->addWidget(new QLabel("Available:", box), 1, 0);
    grid->addWidget(available_[k], 1, 1);
    grid->addWidget(new QLabel("Change:", box), 2, 0);
    grid->addWidget(change_[k], 2, 1);
    if (kind == 0) {
      load_ = new QLabel(box);
      load_->setObjectName("lblLoad");
      grid->addWidget(new QLabel("Load:", box), 3, 0);
      grid->addWidget(load_, 3, 1);
    }
    layout->addWidget(box);
  }

  auto* size_row = new QHBoxLayout;
  size_row->addWidget(new QLabel("Size:", this));
  elements_ = new QLabel(this);
  elements_->setObjectName("lblElements");
  size_row->addWidget(elements_, 1);
  layout->addLayout(size_row);

  auto* types_row = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  const char* kinds[] = {"String", "Byte", "Long", "Double"};
  for (int i = 0; i < 4; ++i) {
    types_[static_cast<size_t>(i)] = new QRadioButton(kinds[i], this);
    types_[static_cast<size_t>(i)]->setObjectName(QString("optType_%1").arg(i));
    group->addButton(types_[static_cast<size_t>(i)], i);
    types_row->addWidget(types_[static_cast<size_t>(i)]);
  }
  types_[0]->setChecked(true);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    monitor_.probe().set_block_kind(static_cast<mainwin::MemoryProbe::BlockKind>(id));
  });
  layout->addLayout(types_row);

  use_array_ = new QCheckBox("Use array", this);
  use_array_->setObjectName("Check_single");
  use_array_->setChecked(true);
  use_array_->setToolTip(
      "Turn this off to test the allocation of a single array of the specified size");
  layout->addWidget(use_array_);

  auto* buttons = new QHBoxLayout;
  action_ = new QPushButton("Start", this);
  action_->setObjectName("cmdAction");
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_done");
  buttons->addWidget(action_);
  buttons->addStretch();
  buttons->addWidget(done_);
  layout->addLayout(buttons);

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  connect(timer_, &QTimer::timeout, this, &MemoryMonitorForm::tick);
  connect(action_, &QPushButton::clicked, this, &MemoryMonitorForm::action);
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);

  timer_->setInterval(1000);
  timer_->start();
  monitor_.refresh();
  showTexts();
}

void MemoryMonitorForm::action() {
  timer_->stop();
  monitor_.probe().action(use_array_->isChecked());
  if (monitor_.probe().caption() == "Start") monitor_.refresh();
  showTexts();
  timer_->setInterval(monitor_.probe().timer_interval());
  timer_->start();
}

void MemoryMonitorForm::tick() {
  monitor_.tick();
  timer_->setInterval(monitor_.probe().timer_interval());
  showTexts();
}

void MemoryMonitorForm::showTexts() {
  const auto& t = monitor_.texts();
  load_->setText(QString::fromStdString(t.load));
  for (size_t k = 0; k < 3; ++k) {
    total_[k]->setText(QString::fromStdString(t.total[k]));
    available_[k]->setText(QString::fromStdString(t.available[k]));
    change_[k]->setText(QString::fromStdString(t.change[k]));
  }
  elements_->setText(QString::fromStdString(t.size));
  action_->setText(QString::fromStdString(monitor_.probe().caption()));
}

}  // namespace orvex::mainwin_qt
