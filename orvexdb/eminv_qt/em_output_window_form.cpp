#include "eminv_qt/em_output_window_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvex::eminv_qt {

namespace {

QLineEdit* text_box(const char* name, const char* tooltip) {
  auto* box = new QLineEdit;
  box->setObjectName(QString::fromLatin1(name));
  if (tooltip) box->setToolTip(QString::fromLatin1(tooltip));
  return box;
}

QCheckBox* check_box(const char* name, const char* caption, const char* tooltip) {
  auto* box = new QCheckBox(QString::fromLatin1(caption));
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(QString::fromLatin1(tooltip));
  return box;
}

std::string text_of(const QLineEdit* box) { return box->text().toStdString(); }
void show_text(QLineEdit* box, const std::string& text) {
  box->setText(QString::fromStdString(text));
}

}  // namespace

EmOutputWindowForm::EmOutputWindowForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Output EMlayer EM inversion model"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  output_file_ = text_box("Text_output_file", nullptr);
  output_file_->setReadOnly(true);
  auto* choose = new QPushButton(QStringLiteral("..."));
  choose->setObjectName(QStringLiteral("Command_output_file"));
  z_cell_ = text_box("Text_NN_z_cell", "Uniform z cell size");
  max_depth_ = text_box("Text_NN_max_depth", "Maximum depth to write value");
  depth_method_ = new QComboBox;
  depth_method_->setObjectName(QStringLiteral("Combo_depth"));
  depth_method_->setToolTip(
      QStringLiteral("Select the way in which the maximum depth is to be applied"));
  for (const char* method : eminv::em_output_depth_methods)
    depth_method_->addItem(QString::fromLatin1(method));
  x_cell_ = text_box("Text_NN_x_cell", "Uniform X cell size");
  max_basement_ = text_box("Text_max_basement_layer_thickness",
                           "Maximum thickness for the basement layer (use 0 for no limit)");
  max_error_ =
      text_box("Text_max_error",
               "Maximum error threshold. Points with errors above this value will not be output.");
  uniform_ =
      check_box("Check_output_nn", "Output layers to data file using uniform samples",
                "Turn this option on to sample the output data using the specified cell sizes");
  square_ =
      check_box("Check_use_square_cells", "Use square cells in output grids",
                "Turn this option on to force the grids to have square cells on output (NB cell "
                "sizes must be simple multiples)");
  minc_grids_ =
      check_box("Check_output_minc_grids", "Output minimum curvature gridding images",
                "Turn this option on to create minimum curvature grids of the selected data");
  nn_grids_ =
      check_box("Check_output_nn_grids", "Output NN gridding images",
                "Turn this option on to create nearest neighbour grids of the selected data");
  baseline_grids_ =
      check_box("Check_output_baseline_grids", "Output coordinate based images ",
                "Turn this option on to create grids which are alligned to either the EW "
                "or NS axis directions (not recommended for oblique lines)");
  station_grids_ =
      check_box("Check_output_station_grids", "Output station based images ",
                "Turn this option on to create images which use the station number as the x axis");
  resistivity_grids_ = check_box("Check_output_resistivity_grids", "Output resistivity images ",
                                 "Turn this option on to create resistivity grids");
  log_resistivity_grids_ =
      check_box("Check_output_log_resistivity_grids", "Output log resistivity images ",
                "Turn this option on to create log resistivity grids");
  conductivity_grids_ = check_box("Check_output_conductivity_grids", "Output conductivity images ",
                                  "Turn this option on to create conductivity grids");
  ms_conductivity_ = check_box("Check_output_mS_conductivity", "Output mS conductivity",
                               "Turn this option on to create conductivity grids");
  progress_text_ = new QTextEdit;
  progress_text_->setObjectName(QStringLiteral("TextBox_EMLayer_progress"));
  progress_text_->setReadOnly(true);
  num_output_ = text_box("Text_num_output", nullptr);
  num_output_->setMaxLength(20);
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->setVisible(false);
  output_ = new QPushButton(QStringLiteral("Output Data"));
  output_->setObjectName(QStringLiteral("Command_output_data"));
  done_ = new QPushButton(QStringLiteral("Done"));
  done_->setObjectName(QStringLiteral("Command_done"));

  auto* grid = new QGridLayout;
  const auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };
  grid->addWidget(label("File name"), 0, 0);
  grid->addWidget(output_file_, 0, 1, 1, 4);
  grid->addWidget(choose, 0, 5);
  grid->addWidget(label("Z cell size"), 1, 0);
  grid->addWidget(z_cell_, 1, 1);
  grid->addWidget(label("Max depth"), 1, 2);
  grid->addWidget(max_depth_, 1, 3);
  grid->addWidget(label("Depth limit method"), 1, 4);
  grid->addWidget(depth_method_, 1, 5);
  grid->addWidget(label("X cell size"), 2, 0);
  grid->addWidget(x_cell_, 2, 1);
  grid->addWidget(label("Max thickness"), 2, 2);
  grid->addWidget(max_basement_, 2, 3);
  grid->addWidget(label("Max error"), 2, 4);
  grid->addWidget(max_error_, 2, 5);
  grid->addWidget(uniform_, 3, 0, 1, 3);
  grid->addWidget(square_, 3, 3, 1, 3);
  grid->addWidget(minc_grids_, 4, 0, 1, 3);
  grid->addWidget(nn_grids_, 4, 3, 1, 3);
  grid->addWidget(baseline_grids_, 5, 0, 1, 3);
  grid->addWidget(station_grids_, 5, 3, 1, 3);
  grid->addWidget(resistivity_grids_, 6, 0, 1, 2);
  grid->addWidget(log_resistivity_grids_, 6, 2, 1, 2);
  grid->addWidget(conductivity_grids_, 6, 4, 1, 2);
  grid->addWidget(ms_conductivity_, 7, 4, 1, 2);
  grid->addWidget(progress_text_, 8, 0, 1, 6);
  grid->addWidget(label("Number output"), 9, 0);
  grid->addWidget(num_output_, 9, 1);
  grid->addWidget(progress_, 9, 2, 1, 2);
  grid->addWidget(output_, 9, 4);
  grid->addWidget(done_, 9, 5);
  auto* menu_bar = new QMenuBar(this);
  QMenu* file = menu_bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("menu_file"));
  QAction* read = file->addAction(QStringLiteral("Read definitions"));
  read->setObjectName(QStringLiteral("menu_file_read"));
  QAction* save = file->addAction(QStringLiteral("Save Definitions"));
  save->setObjectName(QStringLiteral("menu_file_save"));
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu_bar);
  layout->addLayout(grid);

  connect(choose, &QPushButton::clicked, this,
          [this] { act([this] { window_.choose_output_file(); }); });
  connect(output_, &QPushButton::clicked, this,
          [this] { act([this] { window_.output_data(this); }); });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  connect(read, &QAction::triggered, this, [this] { act([this] { window_.read_definitions(); }); });
  connect(save, &QAction::triggered, this, [this] { act([this] { window_.save_definitions(); }); });
}

bool EmOutputWindowForm::load() {
  const bool loaded = window_.load();
  show_controls();
  return loaded;
}

void EmOutputWindowForm::take_controls() {
  eminv::EmOutputControls& c = window_.controls;
  c.z_cell = text_of(z_cell_);
  c.max_depth = text_of(max_depth_);
  c.x_cell = text_of(x_cell_);
  c.max_basement = text_of(max_basement_);
  c.max_error = text_of(max_error_);
  c.depth_method = depth_method_->currentIndex();
  c.uniform_samples = uniform_->isChecked();
  c.square_cells = square_->isChecked();
  c.minc_grids = minc_grids_->isChecked();
  c.nn_grids = nn_grids_->isChecked();
  c.baseline_grids = baseline_grids_->isChecked();
  c.station_grids = station_grids_->isChecked();
  c.resistivity_grids = resistivity_grids_->isChecked();
  c.log_resistivity_grids = log_resistivity_grids_->isChecked();
  c.conductivity_grids = conductivity_grids_->isChecked();
  c.ms_conductivity = ms_conductivity_->isChecked();
}

void EmOutputWindowForm::show_controls() {
  const eminv::EmOutputControls& c = window_.controls;
  show_text(output_file_, c.output_file_name);
  show_text(z_cell_, c.z_cell);
  show_text(max_depth_, c.max_depth);
  show_text(x_cell_, c.x_cell);
  show_text(max_basement_, c.max_basement);
  show_text(max_error_, c.max_error);
  depth_method_->setCurrentIndex(c.depth_method);
  uniform_->setChecked(c.uniform_samples);
  square_->setChecked(c.square_cells);
  minc_grids_->setChecked(c.minc_grids);
  nn_grids_->setChecked(c.nn_grids);
  baseline_grids_->setChecked(c.baseline_grids);
  station_grids_->setChecked(c.station_grids);
  resistivity_grids_->setChecked(c.resistivity_grids);
  log_resistivity_grids_->setChecked(c.log_resistivity_grids);
  conductivity_grids_->setChecked(c.conductivity_grids);
  ms_conductivity_->setChecked(c.ms_conductivity);
}

void EmOutputWindowForm::begin() {
  progress_->setValue(0);
  progress_->setVisible(true);
  // Window messages run between stations: a second output must not start meanwhile.
  output_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  progress_text_->clear();
}

void EmOutputWindowForm::append_line(const std::string& text) {
  progress_text_->append(QString::fromStdString(text));
  progress_text_->moveCursor(QTextCursor::End);
}

void EmOutputWindowForm::show_progress(int32_t percent, int32_t lines_written) {
  progress_->setValue(percent);
  num_output_->setText(QString::number(lines_written));
}

void EmOutputWindowForm::end() {
  progress_->setVisible(false);
  output_->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

}  // namespace orvex::eminv_qt
