#include "mainwin_qt/dialogs/flip_scale_form.h"

#include "display/decay/decay_commands.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::mainwin_qt {

FlipScaleForm::FlipScaleForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_flip_decay");
  setWindowTitle("Flip/Scale decays");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Decay scale value", this));
  scale_ = new QComboBox(this);
  scale_->setObjectName("Combo_decay_scale");
  scale_->setEditable(true);
  for (std::string_view choice : mainwin::FlipScaleDialog::choices)
    scale_->addItem(QString::fromUtf8(choice.data(), static_cast<qsizetype>(choice.size())));
  scale_->setEditText(QString::fromStdString(dialog_.text));
  row->addWidget(scale_);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Command_cancel");
  cancel_->setAutoDefault(false);
  proceed_ = new QPushButton("Proceed", this);
  proceed_->setObjectName("Command_done");
  proceed_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(proceed_);
  layout->addLayout(buttons);

  connect(cancel_, &QPushButton::clicked, this, &FlipScaleForm::reject);
  connect(proceed_, &QPushButton::clicked, this, [this] {
    dialog_.text = scale_->currentText().toStdString();
    if (dialog_.proceed()) accept();
  });
}

void FlipScaleForm::reject() {
  dialog_.cancel();
  QDialog::reject();
}

void install_flip_scale_dialog(QWidget* main_window) {
  display::decay_command_services().show_flip_scale_dialog = [main_window] {
    FlipScaleForm form(main_window);
    form.exec();
  };
}

}  // namespace orvex::mainwin_qt
