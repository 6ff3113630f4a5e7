#include "mainwin_qt/import/elrec_coordinates_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::mainwin_qt {

namespace {

// The rows from top to bottom: item, row label, the tool tip's ending.
struct Row {
  int item;
  const char* label;
  const char* tip;
};
constexpr Row kRows[] = {
    {0, "Tx Line Number", "Tx Line Number"},
    {6, "Tx 2 Line Number", "Tx2 Line Number"},
    {1, "Rx Line Number", "Rx Line Number"},
    {7, "Rx 2 Line Number", "Rx2 Line Number"},
    {2, "C1", "C1 coord"},
    {3, "C2", "C2 coord"},
    {4, "P1", "P1 coord"},
    {5, "P2", "P2 coord"},
};

}  // namespace

ElrecCoordinatesForm::ElrecCoordinatesForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_elrec_binary_coordinates");
  setWindowTitle("Specify how the coordinates are t be interpreted");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int line = 0;
  for (const Row& row : kRows) {
    const auto k = static_cast<std::size_t>(row.item);
    grid->addWidget(new QLabel(row.label, this), line, 0);
    QComboBox* source = new QComboBox(this);
    source->setObjectName(QString("Combo_rStat_%1").arg(row.item));
    for (int i = 1; i <= 8; ++i) source->addItem(QString::number(i));
    grid->addWidget(source, line, 1);
    QLineEdit* offset = new QLineEdit(this);
    offset->setObjectName(QString("Text_coord_offset_%1").arg(row.item));
    offset->setToolTip(QString("This is the offset value to the ") + row.tip);
    grid->addWidget(offset, line, 2);
    sources_[k] = source;
    offsets_[k] = offset;
    ++line;
  }
  layout->addLayout(grid);
  map_to_local_ = new QCheckBox(" Convert to local coords using lookup", this);
  map_to_local_->setObjectName("Check_convert_map_to_local");
  map_to_local_->setToolTip(
      "Turn this on to use the lookup table to convert from map coordinates to local "
      "coordinates");
  map_to_local_->setVisible(false);
  layout->addWidget(map_to_local_);
  auto* buttons = new QHBoxLayout;
  auto* defaults = new QPushButton("Default", this);
  defaults->setObjectName("Command_default");
  defaults->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Command_cancel");
  cancel->setAutoDefault(false);
  auto* done = new QPushButton("Done", this);
  done->setObjectName("Command_done");
  done->setDefault(true);
  buttons->addWidget(defaults);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(done);
  layout->addLayout(buttons);
  show_dialog();

  connect(defaults, &QPushButton::clicked, this, [this] {
    take_widgets();
    dialog_.default_sources();
    show_dialog();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(done, &QPushButton::clicked, this, [this] {
    take_widgets();
    dialog_.done();
    if (!dialog_.open) accept();
  });
}

void ElrecCoordinatesForm::show_dialog() {
  for (std::size_t k = 0; k < sources_.size(); ++k) {
    sources_[k]->setCurrentIndex(dialog_.selection[k]);
    offsets_[k]->setText(QString::fromStdString(dialog_.offset_text[k]));
  }
  map_to_local_->setChecked(dialog_.convert_map_to_local);
}

void ElrecCoordinatesForm::take_widgets() {
  for (std::size_t k = 0; k < sources_.size(); ++k) {
    dialog_.selection[k] = sources_[k]->currentIndex();
    dialog_.offset_text[k] = offsets_[k]->text().toStdString();
  }
  dialog_.convert_map_to_local = map_to_local_->isChecked();
}

}  // namespace orvex::mainwin_qt
