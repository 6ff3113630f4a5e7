#include "eminv_qt/em_config_form.h"

#include "desktop/desktop.h"
#include "display_qt/grapher_graph.h"
#include "eminv/result_display/em_result_display_state.h"
#include "qelplot/grapher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvex::eminv_qt {

namespace {

using eminv::ConfigBox;
using EditBox = eminv::EmConfigWindow::EditBox;

QString qs(const std::string& text) { return QString::fromStdString(text); }

QTableWidget* grid(QWidget* parent, const char* name) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

}  // namespace

EmConfigForm::EmConfigForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("Form_EM_inversion_config"));
  setWindowTitle(QStringLiteral("EM Inversion configuration data"));
  setModal(false);
  build();
  window_.listener().show = [this] {
    show();
    raise();
  };
  window_.listener().changed = [this] { refresh(); };
  eminv::em_result_display_state().controls.config_window = &window_;
}

EmConfigForm::~EmConfigForm() {
  window_.listener() = {};
  eminv::EmResultControls& c = eminv::em_result_display_state().controls;
  if (c.config_window == &window_) c.config_window = nullptr;
  if (window_.loaded()) window_.query_unload();
}

void EmConfigForm::unload() {
  if (window_.loaded()) close();
}

void EmConfigForm::closeEvent(QCloseEvent* event) {
  window_.query_unload();
  event->accept();
}

QLineEdit* EmConfigForm::box(const char* name, bool editable) {
  auto* b = new QLineEdit(this);
  b->setObjectName(QString::fromLatin1(name));
  b->setReadOnly(!editable);
  return b;
}

void EmConfigForm::build() {
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  top->addLayout(row);

  auto frame = [&](const char* caption) {
    auto* g = new QGroupBox(QString::fromLatin1(caption), this);
    auto* l = new QGridLayout(g);
    row->addWidget(g);
    return l;
  };
  auto labelled = [this](QGridLayout* l, int at, const char* label, QWidget* w) {
    l->addWidget(new QLabel(QString::fromLatin1(label), this), at, 0);
    l->addWidget(w, at, 1);
  };

  QGridLayout* location = frame("Location data");
  const std::pair<ConfigBox, const char*> places[] = {
      {ConfigBox::Text_line, "Line"}, {ConfigBox::Text_station, "Station"},
      {ConfigBox::Text_east, "East"}, {ConfigBox::Text_north, "North"},
      {ConfigBox::Text_DTM, "DTM"},   {ConfigBox::Text_HeliZ, "Heli Z"}};
  int at = 0;
  for (const auto& [which, label] : places) {
    boxes_[{which, 0}] = box(label, false);
    labelled(location, at++, label, boxes_[{which, 0}]);
  }

  QGridLayout* control = frame("Inversion control");
  QLineEdit* control_id = box("Text_controlID", true);
  control_id->setToolTip(QStringLiteral("The inversion control ID for this reading"));
  boxes_[{ConfigBox::Text_controlID, 0}] = control_id;
  name_ = box("Text_control_name", false);
  iterations_ = box("Text_control_iterations", false);
  smoothness_ = box("Text_control_smoothness", true);
  labelled(control, 0, "Contol ID", control_id);
  labelled(control, 1, "Name", name_);
  labelled(control, 2, "Iterations", iterations_);
  labelled(control, 3, "Smoothness", smoothness_);
  auto* save_control = new QPushButton(QStringLiteral("Save"), this);
  save_control->setObjectName(QStringLiteral("Command_save_control_par"));
  control->addWidget(save_control, 4, 1);
  connect(control_id, &QLineEdit::textEdited, this, [this](const QString& t) {
    window_.set_text(ConfigBox::Text_controlID, 0, t.toStdString());
  });
  connect(smoothness_, &QLineEdit::textEdited, this, [this](const QString& t) {
    window_.set_edit_text(EditBox::control_smoothness, t.toStdString());
  });
  connect(save_control, &QPushButton::clicked, this, [this] { window_.save_control_par(2); });

  QGridLayout* txrx = frame("Tx/Rx configuration");
  const char* tx_labels[] = {"Tx X offset", "Tx Y offset", "Tx Z offset"};
  const char* rx_labels[] = {"Rx X offset", "Rx Y offset", "Rx Z offset"};
  for (int k = 0; k < 3; ++k) {
    boxes_[{ConfigBox::Text_TXoffset, k}] = box("Text_TXoffset", false);
    boxes_[{ConfigBox::Text_RXoffset, k}] = box("Text_RXoffset", false);
    labelled(txrx, k, tx_labels[k], boxes_[{ConfigBox::Text_TXoffset, k}]);
    labelled(txrx, k + 3, rx_labels[k], boxes_[{ConfigBox::Text_RXoffset, k}]);
  }
  QLineEdit* rx_error = box("Text_RX_error", true);
  rx_error->setToolTip(QStringLiteral(
      "The noise threshold to use when inverting the data. Data below this value will be "
      "excluded from the inversion."));
  boxes_[{ConfigBox::Text_RX_error, 0}] = rx_error;
  labelled(txrx, 6, "Rx error floor", rx_error);
  auto* save_rx = new QPushButton(QStringLiteral("Save"), this);
  save_rx->setObjectName(QStringLiteral("Command_save_Rx_par"));
  txrx->addWidget(save_rx, 7, 1);
  connect(rx_error, &QLineEdit::textEdited, this,
          [this](const QString& t) { window_.set_edit_text(EditBox::rx_error, t.toStdString()); });
  connect(save_rx, &QPushButton::clicked, this, [this] { window_.save_rx_par(0); });

  QGridLayout* initial = frame("Initial Inversion model");
  QLineEdit* model_id = box("Text_modelID", true);
  boxes_[{ConfigBox::Text_modelID, 0}] = model_id;
  model_name_ = box("Text_model_name", false);
  model_layers_ = box("Text_model_layers", false);
  labelled(initial, 0, "Model ID", model_id);
  labelled(initial, 1, "Name", model_name_);
  labelled(initial, 2, "Num Layers", model_layers_);
  connect(model_id, &QLineEdit::textEdited, this, [this](const QString& t) {
    window_.set_text(ConfigBox::Text_modelID, 0, t.toStdString());
  });

  QGridLayout* current = frame("Current Inversion model");
  actual_layers_ = box("Text_actual_model_layers", false);
  labelled(current, 0, "Num Layers", actual_layers_);
  model_ = grid(this, "Grid_grendl");
  current->addWidget(model_, 1, 0, 1, 2);

  auto* middle = new QHBoxLayout;
  top->addLayout(middle);
  decay_ = grid(this, "GridEMDecay");
  middle->addWidget(decay_, 1);
  connect(decay_, &QTableWidget::cellClicked, this, [this](int r, int c) {
    int last = c;
    for (const QTableWidgetSelectionRange& s : decay_->selectedRanges())
      last = std::max(last, s.rightColumn());
    window_.grid_click(r, c, last);
  });
  auto* graph = new qel::Grapher(this, qel::Grapher::Variant::MainProgram);
  graph->setObjectName(QStringLiteral("qzGraphMisfit"));
  middle->addWidget(graph, 1);
  const auto screen = kestrine::desktop::current_screen().info();
  graph_ = std::make_unique<display_qt::GrapherGraph>(graph, screen.dpi_x, screen.dpi_y);
  graph_->set_plot_points(true);
  graph_->set_data_null(-1e32);
  graph_->set_axis(display::GraphAxis::YMin, -50);
  graph_->set_axis(display::GraphAxis::YMax, 50);
  graph_->set_axis(display::GraphAxis::YTick, 10);
  graph_->set_axis(display::GraphAxis::XTick, 5);
  window_.set_graph(graph_.get());
  connect(graph, &qel::Grapher::PointSelected, this, [this](int, int, int, int point) {
    window_.point_selected(point);
    decay_->setRangeSelected(
        QTableWidgetSelectionRange(0, 0, decay_->rowCount() - 1, decay_->columnCount() - 1), false);
    if (point > 0 && point < decay_->rowCount())
      decay_->setRangeSelected(
          QTableWidgetSelectionRange(point, 0, point, decay_->columnCount() - 1), true);
  });

  auto* bottom = new QHBoxLayout;
  top->addLayout(bottom);
  models_ = new QComboBox(this);
  models_->setObjectName(QStringLiteral("Combo_model_name"));
  bottom->addWidget(new QLabel(QStringLiteral("Initial model to use"), this));
  bottom->addWidget(models_);
  connect(models_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!refreshing_) window_.select_model(index);
  });
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName(QStringLiteral("HScroll_station"));
  scroll_->setRange(1, 1);
  bottom->addWidget(scroll_, 1);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    if (!refreshing_) window_.scroll_change(value);
  });
  connect(scroll_, &QScrollBar::sliderMoved, this,
          [this](int value) { window_.scroll_scroll(value); });

  auto* buttons = new QHBoxLayout;
  top->addLayout(buttons);
  const char* captions[] = {"Save settings for this reading", "Save settings  for all readings",
                            "Save as global flags", "Copy current flags"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
    b->setObjectName(QStringLiteral("Command_save_flags"));
    b->setProperty("Index", i);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] { window_.save_flags(i); });
  }
  misfit_ = box("Text_misfit", false);
  its_ = box("Text_iterations", false);
  buttons->addWidget(new QLabel(QStringLiteral("Misfit"), this));
  buttons->addWidget(misfit_);
  buttons->addWidget(new QLabel(QStringLiteral("# It"), this));
  buttons->addWidget(its_);

  auto* run = new QHBoxLayout;
  top->addLayout(run);
  previous_ = new QCheckBox(QStringLiteral("Invert using Previous station"), this);
  previous_->setObjectName(QStringLiteral("Check_use_previous_station"));
  reject_ = new QCheckBox(QStringLiteral("Reject if misfit increases"), this);
  reject_->setObjectName(QStringLiteral("Check_reject_misfit_increase"));
  reject_->setChecked(true);
  offset_ = box("Text_time_offset", true);
  offset_->setText(QStringLiteral("0.0"));
  scale_ = box("Text_amplitude_scale", true);
  scale_->setText(QStringLiteral("1"));
  auto* invert = new QPushButton(QStringLiteral("Run Inversion"), this);
  invert->setObjectName(QStringLiteral("Command_display_decay_fit"));
  run->addWidget(previous_);
  run->addWidget(reject_);
  run->addWidget(new QLabel(QStringLiteral("Offset"), this));
  run->addWidget(offset_);
  run->addWidget(new QLabel(QStringLiteral("Scale"), this));
  run->addWidget(scale_);
  run->addWidget(invert);
  connect(previous_, &QCheckBox::toggled, this,
          [this](bool on) { window_.set_use_previous_station(on); });
  connect(reject_, &QCheckBox::toggled, this,
          [this](bool on) { window_.set_reject_misfit_increase(on); });
  connect(offset_, &QLineEdit::textEdited, this, [this](const QString& t) {
    window_.set_edit_text(EditBox::time_offset, t.toStdString());
  });
  connect(scale_, &QLineEdit::textEdited, this, [this](const QString& t) {
    window_.set_edit_text(EditBox::amplitude_scale, t.toStdString());
  });
  connect(invert, &QPushButton::clicked, this, [this] { window_.run_inversion(); });
}

void EmConfigForm::fill_grid(QTableWidget* grid,
                             const std::vector<std::vector<std::string>>& cells) {
  grid->clear();
  grid->setRowCount(static_cast<int>(cells.size()));
  grid->setColumnCount(cells.empty() ? 0 : static_cast<int>(cells[0].size()));
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      auto* item = new QTableWidgetItem(qs(cells[r][c]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
      grid->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
}

void EmConfigForm::refresh() {
  refreshing_ = true;
  for (auto& [key, edit] : boxes_) {
    const std::string text = window_.text(key.first, key.second);
    if (edit->text().toStdString() != text) edit->setText(qs(text));
  }
  name_->setText(qs(window_.control_name()));
  iterations_->setText(qs(window_.control_iterations()));
  smoothness_->setText(qs(window_.edit_text(EditBox::control_smoothness)));
  model_name_->setText(qs(window_.model_name()));
  model_layers_->setText(qs(window_.model_layers()));
  actual_layers_->setText(qs(window_.actual_model_layers()));
  misfit_->setText(qs(window_.misfit_text()));
  its_->setText(qs(window_.iterations_text()));
  fill_grid(decay_, window_.decay_cells());
  fill_grid(model_, window_.model_cells());
  models_->clear();
  for (const auto& e : window_.model_names()) models_->addItem(qs(e.text), e.data);
  models_->setCurrentIndex(window_.model_index());
  scroll_->setMaximum(window_.scroll_max());
  scroll_->setValue(window_.scroll_value());
  scroll_->setEnabled(window_.scroll_enabled());
  refreshing_ = false;
}

}  // namespace orvex::eminv_qt
