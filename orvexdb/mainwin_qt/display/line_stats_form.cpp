#include "mainwin_qt/display/line_stats_form.h"

#include "display/node/node_display_state.h"
#include "display_qt/grapher_graph.h"

#include "qelplot/grapher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvex::mainwin_qt {

namespace {

QComboBox* combo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setFont(QFont("Arial", 8, QFont::Bold));
  return c;
}

void fill(QComboBox* box, const std::vector<std::string>& items, int32_t index) {
  const QSignalBlocker quiet(box);
  box->clear();
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
  box->setCurrentIndex(index);
}

template <size_t N>
std::vector<std::string> texts(const std::array<std::string_view, N>& from) {
  return {from.begin(), from.end()};
}

QPointer<LineStatsForm>& line_stats_form() {
  static QPointer<LineStatsForm> form;
  return form;
}

}  // namespace

LineStatsForm::LineStatsForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Data Statistics Display");
  setAttribute(Qt::WA_DeleteOnClose);
  resize(757, 552);
  graph_ = new qel::Grapher(this, qel::Grapher::Variant::MainProgram);
  graph_->setPlotPoints(true);
  graph_->setDataNull(-9999);
  graph_->setMarkerSize(35);
  graph_adapter_ = std::make_unique<display_qt::GrapherGraph>(graph_, logicalDpiX(), logicalDpiY());
  behaviour_ = std::make_unique<display::LineStatistics>(*graph_adapter_);

  x_axis_ = combo(this);
  y_axis_ = combo(this);
  range_ = combo(this);
  dipole_ = combo(this);
  style_ = combo(this);
  spread_ = new QLineEdit("0.25", this);
  spread_->setToolTip(
      "Enter the number of plotpoints on each side of the current location for the plot");
  hide_ = new QCheckBox("Hide masked data", this);
  auto* done = new QPushButton("Done", this);
  mask_[2] = new QPushButton("Clear Mask", this);
  mask_[0] = new QPushButton("Mask greater than depth", this);
  mask_[1] = new QPushButton("Mask greater than SD", this);
  mask_depth_ = new QLineEdit(this);
  mask_sd_ = new QLineEdit(this);
  auto* left_label = new QLabel("Left axis", this);
  left_label->setStyleSheet("color: rgb(0, 0, 255)");
  auto* right_label = new QLabel("Right axis", this);
  right_label->setStyleSheet("color: rgb(255, 0, 0)");

  auto* options = new QGridLayout;
  options->addWidget(left_label, 0, 0);
  options->addWidget(x_axis_, 0, 1);
  options->addWidget(right_label, 0, 2);
  options->addWidget(y_axis_, 0, 3);
  options->addWidget(range_, 0, 4);
  options->addWidget(spread_, 0, 5);
  options->addWidget(dipole_, 0, 6);
  options->addWidget(hide_, 0, 7);
  options->addWidget(done, 0, 8);
  options->addWidget(mask_[2], 1, 0);
  options->addWidget(mask_[0], 1, 1, 1, 2);
  options->addWidget(mask_depth_, 1, 3);
  options->addWidget(mask_[1], 1, 4, 1, 2);
  options->addWidget(mask_sd_, 1, 6);
  options->addWidget(style_, 1, 8);
  auto* status = new QHBoxLayout;
  for (QLabel*& panel : readout_) {
    panel = new QLabel(this);
    status->addWidget(panel);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(graph_, 1);
  layout->addLayout(options);
  layout->addLayout(status);

  display::LineStatistics& b = *behaviour_;
  connect(x_axis_, &QComboBox::activated, this, [&b](int i) { b.x_axis_clicked(i); });
  connect(y_axis_, &QComboBox::activated, this, [&b](int i) { b.y_axis_clicked(i); });
  connect(range_, &QComboBox::activated, this, [&b](int i) { b.range_clicked(i); });
  connect(style_, &QComboBox::activated, this, [&b](int i) { b.style_clicked(i); });
  connect(dipole_, &QComboBox::activated, this, [&b](int i) { b.dipole_clicked(i); });
  connect(spread_, &QLineEdit::textChanged, this,
          [&b](const QString& t) { b.spread_changed(t.toStdString()); });
  connect(hide_, &QCheckBox::clicked, this, [&b](bool on) { b.hide_masked_clicked(on); });
  connect(done, &QPushButton::clicked, this, &QWidget::close);
  for (int n = 0; n < 3; ++n)
    connect(mask_[n], &QPushButton::clicked, this, [this, n] {
      behaviour_->controls().mask_depth_text = mask_depth_->text().toStdString();
      behaviour_->controls().mask_sd_text = mask_sd_->text().toStdString();
      behaviour_->mask_button(n);
    });
  connect(graph_, &qel::Grapher::MouseMove, this,
          [this](int, int, float, float, int in_view, double xp, double yp, double, double) {
            behaviour_->mouse_moved(in_view, xp, yp);
            for (int k = 0; k < 3; ++k)
              readout_[k]->setText(QString::fromStdString(behaviour_->controls().readout[k]));
          });
  connect(graph_, &qel::Grapher::PointSelected, this,
          [&b](int, int, int, int point) { b.point_selected(point); });

  behaviour_->load();
  show_controls();
}

LineStatsForm::~LineStatsForm() = default;

void LineStatsForm::show_controls() {
  const display::LineStatisticsControls& c = behaviour_->controls();
  fill(x_axis_, c.x_axis_items, c.x_axis_index);
  fill(y_axis_, c.y_axis_items, c.y_axis_index);
  fill(range_, texts(display::kCrossplotRangeTexts), c.range_index);
  fill(style_, texts(display::kCrossplotStyleTexts), c.style_index);
  fill(dipole_, c.dipole_items, c.dipole_list_index);
}

void LineStatsForm::closeEvent(QCloseEvent* event) {
  behaviour_->unload();
  QWidget::closeEvent(event);
}

DataMaskForm::DataMaskForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setWindowTitle("Mask Data for Export");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  const char* labels[5] = {"Dipole", "Min Depth", "Max Depth", "Min Vp", "Max SD"};
  const int places[5][2] = {{0, 0}, {0, 2}, {0, 4}, {1, 2}, {1, 4}};
  for (int k = 0; k < 5; ++k) {
    boxes_[k] = new QLineEdit(this);
    grid->addWidget(new QLabel(labels[k], this), places[k][0], places[k][1]);
    grid->addWidget(boxes_[k], places[k][0], places[k][1] + 1);
  }
  boxes_[0]->setToolTip("Select the dipole length to use for masking (use -1 for all dipoles)");
  boxes_[3]->setToolTip(
      "Apply the mask if the measured Vp is less than this value (blank to skip, only applied "
      "for specified depths if depth min/max specified)");
  boxes_[4]->setToolTip(
      "Apply the mask if the SD is greater than this value (blank to skip, only applied for "
      "specified depths if depth min/max specified)");
  apply_[0] = new QPushButton("Clear Mask", this);
  apply_[0]->setToolTip(
      "Clear the current mask flags satisfying the (optional)  specified thresholds");
  apply_[1] = new QPushButton("Apply Mask", this);
  auto* done = new QPushButton("Done", this);
  grid->addWidget(apply_[0], 2, 0);
  grid->addWidget(apply_[1], 2, 2);
  grid->addWidget(done, 3, 5);
  behaviour_.load();
  for (int n = 0; n < 2; ++n)
    connect(apply_[n], &QPushButton::clicked, this, [this, n] {
      display::DataMaskBoxes& b = behaviour_.boxes();
      b.dipole_size = boxes_[0]->text().toStdString();
      b.min_depth = boxes_[1]->text().toStdString();
      b.max_depth = boxes_[2]->text().toStdString();
      b.min_vp = boxes_[3]->text().toStdString();
      b.max_sd = boxes_[4]->text().toStdString();
      behaviour_.apply(n);
    });
  connect(done, &QPushButton::clicked, this, &QWidget::close);
}

void install_line_stats_window(QWidget* main_window) {
  display::NodeDisplayServices& s = display::node_display_state().services;
  s.show_line_stats = [main_window] {
    QPointer<LineStatsForm>& form = line_stats_form();
    if (!form) form = new LineStatsForm(main_window);
    form->show();
    form->raise();
  };
  s.generate_crossplot = [] {
    if (LineStatsForm* form = line_stats_form()) form->behaviour().generate_crossplot();
  };
  s.select_crossplot_point = [] {
    if (LineStatsForm* form = line_stats_form()) form->behaviour().select_crossplot_point();
  };
}

void show_data_mask_window(QWidget* main_window) {
  static QPointer<DataMaskForm> form;
  if (!form) form = new DataMaskForm(main_window);
  form->show();
  form->raise();
}

}  // namespace orvex::mainwin_qt
