#include "mainwin_qt/dialogs/electrode_coordinate_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "import/window/edited_electrodes.h"
#include "import/import_state.h"

namespace orvex::mainwin_qt {

namespace {

using Dialog = mainwin::ElectrodeCoordinateDialog;

struct ButtonFace {
  const char* caption;
  const char* tooltip;
};

const ButtonFace kButtons[Dialog::button_count] = {
    {">", "Increase the C1 coordinate by the specified increment"},
    {">", "Increase the C2 coordinate by the specified increment"},
    {">", "Increase the P1 coordinate by the specified increment"},
    {">", "Increase the P2 coordinate by the specified increment"},
    {"<", "Decrease the C1 coordinate by the specified increment"},
    {"<", "Decrease the C2 coordinate by the specified increment"},
    {"<", "Decrease the P1 coordinate by the specified increment"},
    {"<", "Decrease the P2 coordinate by the specified increment"},
    {">", "Increase both Tx coordinate by the specified increment"},
    {">", "Increase both Rx coordinate by the specified increment"},
    {"<", "Decrease both Tx coordinate by the specified increment"},
    {"<", "Decrease both Rx coordinate by the specified increment"},
    {">", "Increase all electrode coordinate by the specified increment"},
    {"<", "Decrease all electrode coordinate by the specified increment"},
};

}  // namespace

ElectrodeCoordinateForm::ElectrodeCoordinateForm(QWidget* parent)
    : QDialog(parent),
      dialog_(import::import_state().import_survey_type, import::import_electrode_positions()) {
  setObjectName("Form_coord_edit");
  setWindowTitle("Edit Electrode Coordinates");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* names[] = {"Text_repeat_C1", "Text_repeat_C2", "Text_repeat_P1", "Text_repeat_P2"};
  const char* captions[] = {"C1", "C2", "P1", "P2"};
  for (int i = 0; i < Dialog::button_count; ++i) {
    auto* b = new QPushButton(kButtons[i].caption, this);
    b->setObjectName(QString("Command_increment_%1").arg(i));
    b->setToolTip(kButtons[i].tooltip);
    b->setAutoDefault(false);
    buttons_[static_cast<size_t>(i)] = b;
    connect(b, &QPushButton::clicked, this, [this, i] {
      toDialog();
      dialog_.press_increment(i);
      fromDialog();
    });
  }
  for (size_t i = 0; i < 4; ++i) {
    const int row = static_cast<int>(i);
    labels_[i] = new QLabel(captions[i], this);
    boxes_[i] = new QLineEdit(this);
    boxes_[i]->setObjectName(names[i]);
    boxes_[i]->setMaxLength(20);
    grid->addWidget(labels_[i], row, 0);
    grid->addWidget(buttons_[i + 4], row, 1);
    grid->addWidget(boxes_[i], row, 2);
    grid->addWidget(buttons_[i], row, 3);
  }
  // The pair buttons beside the Tx and Rx rows, the all-electrode buttons below.
  grid->addWidget(buttons_[10], 0, 4);
  grid->addWidget(buttons_[8], 0, 5);
  grid->addWidget(buttons_[11], 2, 4);
  grid->addWidget(buttons_[9], 2, 5);
  grid->addWidget(buttons_[13], 4, 1);
  grid->addWidget(buttons_[12], 4, 3);
  layout->addLayout(grid);
  auto* increment_row = new QHBoxLayout;
  increment_row->addWidget(new QLabel("Increment", this));
  increment_ = new QLineEdit(this);
  increment_->setObjectName("Text_increment");
  increment_->setMaxLength(20);
  increment_->setToolTip(
      "Value to increment electrode locations by when increment buttons are clicked");
  increment_row->addWidget(increment_);
  layout->addLayout(increment_row);
  auto* closing = new QHBoxLayout;
  apply_ = new QPushButton("Apply", this);
  apply_->setObjectName("Command_Apply");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Command_cancel");
  cancel_->setAutoDefault(false);
  closing->addStretch(1);
  closing->addWidget(apply_);
  closing->addWidget(cancel_);
  layout->addLayout(closing);

  for (size_t i = 0; i < 4; ++i) {
    boxes_[i]->setVisible(dialog_.box_visible(static_cast<Dialog::Box>(i)));
    labels_[i]->setVisible(dialog_.box_visible(static_cast<Dialog::Box>(i)));
  }
  for (int i = 0; i < Dialog::button_count; ++i)
    buttons_[static_cast<size_t>(i)]->setVisible(dialog_.button_visible(i));
  fromDialog();

  connect(cancel_, &QPushButton::clicked, this, &ElectrodeCoordinateForm::reject);
  connect(apply_, &QPushButton::clicked, this, [this] {
    toDialog();
    if (const auto positions = dialog_.apply()) {
      import::store_import_electrode_positions(*positions);
      accept();
    }
  });
}

void ElectrodeCoordinateForm::toDialog() {
  for (size_t i = 0; i < 4; ++i) dialog_.boxes[i] = boxes_[i]->text().toStdString();
  dialog_.increment = increment_->text().toStdString();
}

void ElectrodeCoordinateForm::fromDialog() {
  for (size_t i = 0; i < 4; ++i) boxes_[i]->setText(QString::fromStdString(dialog_.boxes[i]));
  increment_->setText(QString::fromStdString(dialog_.increment));
}

void ElectrodeCoordinateForm::reject() {
  dialog_.cancel();
  QDialog::reject();
}

}  // namespace orvex::mainwin_qt
