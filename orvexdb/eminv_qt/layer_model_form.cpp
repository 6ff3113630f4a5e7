#include "eminv_qt/layer_model_form.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "view/control_event_guard.h"

#include <algorithm>

namespace orvex::eminv_qt {

namespace {

using eminv::BuildField;
using eminv::LayerModelEditor;

QString q(const std::string& s) { return QString::fromStdString(s); }

struct BuildFieldControl {
  const char* name;
  const char* label;
  const char* tool_tip;
};
constexpr BuildFieldControl kBuildFields[] = {
    {"Text_NumLayers", "Number of layers", ""},
    {"Text_NumConstant", "Num constant", ""},
    {"Text_layer_thickness", "Top layer width", "Thickness of the first layer"},
    {"Text_thickness_mult", "Thickness mult", "Rate of increase in layer thickness"},
    {"Text_layer_res", "Layer resistivity", "Initialia layer resistivity in ohm.m"},
};

struct BoundButtonControl {
  const char* caption;
  const char* tool_tip;
};
constexpr BoundButtonControl kBoundButtons[] = {
    {"Fill all bounds", "Click on this button to fill in all resistivity bounds for the model"},
    {"Fill current bounds",
     "Click on this button to fill in resistivity bounds for the current layer"},
    {"Clear all bounds", "Click on this button to clear all resistivity bounds for the model"},
    {"Clear current bounds",
     "Click on this button to clear resistivity bounds for the current layer"},
    {"Expand all bounds", "Click on this button to increase all resistivity bounds for the model"},
    {"Expand current bounds",
     "Click on this button to increase resistivity bounds for the current layer"},
    {"Reduce all bounds", "Click on this button to reduce all resistivity bounds for the model"},
    {"Reduce current bounds",
     "Click on this button to reduce resistivity bounds for the current layer"},
};

// Column 0 holds the layer number.
constexpr int kNumberColumnWidth = 30;

}  // namespace

LayerModelForm::LayerModelForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_emlayer_model");
  setWindowTitle("EMLayer model definition");
  auto* layout = new QVBoxLayout(this);
  const auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };

  auto* fields = new QGridLayout;
  for (std::size_t i = 0; i < eminv::build_field_count; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(kBuildFields[i].name);
    box->setToolTip(kBuildFields[i].tool_tip);
    fields->addWidget(new QLabel(kBuildFields[i].label, this), 0, static_cast<int>(i));
    fields->addWidget(box, 1, static_cast<int>(i));
    build_fields_[i] = box;
  }
  layout->addLayout(fields);

  auto* names = new QHBoxLayout;
  model_name_ = new QLineEdit(this);
  model_name_->setObjectName("Text_model_name");
  models_ = new QComboBox(this);
  models_->setObjectName("Combo_model_name");
  names->addWidget(new QLabel("Model Name", this));
  names->addWidget(model_name_, 1);
  names->addWidget(models_, 1);
  layout->addLayout(names);

  grid_ = new QTableWidget(this);
  grid_->setObjectName("Grid_grendl");
  grid_->setColumnCount(LayerModelEditor::grid_columns);
  grid_->verticalHeader()->setVisible(false);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(grid_, 1);
  edit_box_ = new QLineEdit(grid_->viewport());
  edit_box_->setObjectName("Text_edit");
  edit_box_->hide();
  edit_box_->installEventFilter(this);

  auto* layer_buttons = new QHBoxLayout;
  insert_ = button("Command_insert_layer", "Insert layer");
  delete_ = button("Command_delete_layer", "Delete layer");
  layer_buttons->addWidget(insert_);
  layer_buttons->addWidget(delete_);
  layout->addLayout(layer_buttons);
  auto* bound_grid = new QGridLayout;
  for (int i = 0; i < LayerModelEditor::bound_button_count; ++i) {
    QPushButton* b = button("Command_fill_bounds", kBoundButtons[i].caption);
    b->setToolTip(kBoundButtons[i].tool_tip);
    b->setProperty("index", i);
    bound_grid->addWidget(b, i % 2, i / 2);
    bounds_[static_cast<std::size_t>(i)] = b;
  }
  layout->addLayout(bound_grid);

  auto* commands = new QHBoxLayout;
  save_file_ = button("Command_save_model", "Save model file");
  read_file_ = button("Command_read_model", "Read model file");
  default_ = button("Command_default_model", "Make this model the default");
  save_[0] = button("Command_save", "Save Model");
  save_[1] = button("Command_save", "Save New Model");
  done_ = button("Command_done", "Done");
  for (QPushButton* b : {save_file_, read_file_, default_, save_[0], save_[1], done_})
    commands->addWidget(b);
  layout->addLayout(commands);

  // Until a model is built or chosen the grid stays empty; the fields keep their start
  // texts unless a stored model was chosen.
  fromEditor();

  for (std::size_t i = 0; i < eminv::build_field_count; ++i)
    connect(build_fields_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
      if (view::view_state().control_event_guard) return;
      run([&] { editor_.build_field_changed(static_cast<BuildField>(i), text.toStdString()); });
    });
  connect(model_name_, &QLineEdit::textChanged, this,
          [this](const QString& text) { editor_.model_name_text = text.toStdString(); });
  connect(models_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { run([&] { editor_.choose_model(index); }); });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    int far_column = column;
    for (const QTableWidgetSelectionRange& range : grid_->selectedRanges())
      far_column = std::max(far_column, range.rightColumn());
    run([&] { editor_.click_grid(row + 1, column, far_column); });
  });
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    editor_.scroll_grid();
    edit_box_->hide();
  });
  connect(insert_, &QPushButton::clicked, this, [this] { run([&] { editor_.insert_layer(); }); });
  connect(delete_, &QPushButton::clicked, this, [this] { run([&] { editor_.delete_layer(); }); });
  for (int i = 0; i < LayerModelEditor::bound_button_count; ++i)
    connect(bounds_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { run([&] { editor_.fill_bounds(i); }); });
  for (int i = 0; i < 2; ++i)
    connect(save_[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { run([&] { editor_.save_model(i); }); });
  connect(save_file_, &QPushButton::clicked, this,
          [this] { run([&] { editor_.save_model_file(); }); });
  connect(read_file_, &QPushButton::clicked, this,
          [this] { run([&] { editor_.read_model_file(); }); });
  connect(default_, &QPushButton::clicked, this, [this] { editor_.make_default_model(); });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
}

bool LayerModelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_box_ && event->type() == QEvent::FocusOut && edit_box_->isVisible()) {
    editor_.edit_box_text = edit_box_->text().toStdString();
    run([&] { editor_.edit_box_lost_focus(); });
  }
  return QDialog::eventFilter(watched, event);
}

void LayerModelForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  sizeColumns();
}

void LayerModelForm::fromEditor() {
  view::ControlEventGuardScope guard;
  for (std::size_t i = 0; i < eminv::build_field_count; ++i)
    if (build_fields_[i]->text() != q(editor_.build_fields[i]))
      build_fields_[i]->setText(q(editor_.build_fields[i]));
  if (model_name_->text() != q(editor_.model_name_text))
    model_name_->setText(q(editor_.model_name_text));
  models_->clear();
  for (const auto& entry : editor_.model_entries) models_->addItem(q(entry.name), entry.id);
  models_->setCurrentIndex(editor_.selected_entry);
  insert_->setEnabled(editor_.insert_enabled);
  delete_->setEnabled(editor_.delete_enabled);
  showGrid();
  placeEditBox();
}

void LayerModelForm::showGrid() {
  const auto& rows = editor_.grid;
  if (rows.empty()) return;
  QStringList header;
  for (const std::string& text : rows[0]) header << q(text);
  grid_->setHorizontalHeaderLabels(header);
  grid_->setRowCount(static_cast<int>(rows.size()) - 1);
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (int c = 0; c < LayerModelEditor::grid_columns; ++c) {
      auto* item = new QTableWidgetItem(q(rows[r][static_cast<std::size_t>(c)]));
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      grid_->setItem(static_cast<int>(r) - 1, c, item);
    }
  sizeColumns();
}

void LayerModelForm::sizeColumns() {
  grid_->setColumnWidth(0, kNumberColumnWidth);
  const int rest = std::max(0, grid_->viewport()->width() - kNumberColumnWidth);
  for (int c = 1; c < LayerModelEditor::grid_columns; ++c)
    grid_->setColumnWidth(c, rest / (LayerModelEditor::grid_columns - 1));
}

void LayerModelForm::placeEditBox() {
  if (!editor_.edit_box_visible) {
    edit_box_->hide();
    return;
  }
  const QRect cell = grid_->visualRect(
      grid_->model()->index(editor_.current_layer() - 1, editor_.current_column()));
  edit_box_->setGeometry(cell.adjusted(0, 0, 2, 0));
  edit_box_->setText(q(editor_.edit_box_text));
  edit_box_->show();
  edit_box_->setFocus();
}

}  // namespace orvex::eminv_qt
