#include "export_qt/mesh_editor_form.h"

#include "export_qt/scrolled_page.h"

#include "export_qt/mesh_picture.h"
#include "qelsize/control_resizer.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvex::export_qt {

using output::MeshEditor;
using output::NodeCellColour;
using output::PaddingSide;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::size_t side_index(PaddingSide side) { return side == PaddingSide::Start ? 0 : 1; }

QColor cell_colour(NodeCellColour colour) {
  switch (colour) {
    case NodeCellColour::White:
      return QColor(255, 255, 255);
    case NodeCellColour::Blue:
      return QColor(0, 0, 255);
    case NodeCellColour::Red:
      return QColor(255, 0, 0);
    case NodeCellColour::Yellow:
      break;
  }
  return QColor(255, 255, 0);
}

QPushButton* named_button(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QLineEdit* named_box(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  return box;
}

QScrollBar* named_bar(QWidget* parent, Qt::Orientation orientation, const char* name, int minimum,
                      int maximum) {
  auto* bar = new QScrollBar(orientation, parent);
  bar->setObjectName(name);
  bar->setRange(minimum, maximum);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  return bar;
}

void set_cell(QTableWidget* grid, int row, int column, const std::string& text) {
  auto* item = new QTableWidgetItem(q(text));
  item->setFlags(Qt::ItemIsEnabled);
  grid->setItem(row, column, item);
}

}  // namespace

MeshEditorForm::MeshEditorForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_mesh_defintions");
  setWindowTitle("Mesh Definitions");
  auto* layout = new QVBoxLayout(this);

  tabs_ = new QTabBar(this);
  tabs_->setObjectName("Tab_mesh");
  for (const char* caption : {"X Mesh", "Y Mesh", "Z Mesh", "Options"}) tabs_->addTab(caption);
  auto* top = new QHBoxLayout;
  top->addWidget(tabs_, 1);
  top->addWidget(named_button(this, "Reset Mesh", "Command_reset"));
  layout->addLayout(top);

  display_frame_ = new QFrame(this);
  display_frame_->setObjectName("Frame_mesh_display");
  auto* display = new QHBoxLayout(display_frame_);
  auto* left = new QVBoxLayout;
  node_grid_ = new QTableWidget(display_frame_);
  node_grid_->setObjectName("Grid_mesh");
  node_grid_->setColumnCount(5);
  node_grid_->setHorizontalHeaderLabels({"", "", "Value", "Dist", "Count"});
  node_grid_->verticalHeader()->hide();
  left->addWidget(node_grid_, 1);
  padding_button_ = named_button(display_frame_, MeshEditor::kPaddingCaption, "Command_padding");
  left->addWidget(padding_button_);
  display->addLayout(left);

  // The definitions page and, over it, the plan frame: one shows at a time.
  auto* right = new QGridLayout;
  auto* definitions = new QWidget(display_frame_);
  definitions_ = definitions;
  auto* page = new QVBoxLayout(definitions);
  auto* core = new QGroupBox("Core mesh", definitions);
  core->setObjectName("Frame_core_mesh");
  auto* core_form = new QGridLayout(core);
  const std::array<const char*, 4> core_names{"Text_mesh_core_start", "Text_mesh_core_end",
                                              "Text_mesh_core_cell_size", "Text_mesh_core_count"};
  const std::array<const char*, 4> core_labels{"Start of core mesh", "End of core mesh",
                                               "Core mesh cell size", "Number of core mesh cells"};
  for (int i = 0; i < 4; ++i) {
    core_[static_cast<std::size_t>(i)] = named_box(core, core_names[static_cast<std::size_t>(i)]);
    core_form->addWidget(new QLabel(core_labels[static_cast<std::size_t>(i)], core), i, 0);
    core_form->addWidget(core_[static_cast<std::size_t>(i)], i, 1);
  }
  core_[3]->setReadOnly(true);
  core_form->addWidget(named_button(core, "Apply Changes", "Command_apply_core_mesh_changes"), 4,
                       0);
  core_form->addWidget(named_button(core, "Cancel Changes", "Command_cancel_core_mesh_changes"), 4,
                       1);
  page->addWidget(core);
  start_frame_ = new QGroupBox("Mesh start padding", definitions);
  start_frame_->setObjectName("Frame_start_padding");
  auto* end_frame = new QGroupBox("Mesh end padding", definitions);
  end_frame->setObjectName("Frame_end_padding");
  build_padding_side(PaddingSide::Start, start_frame_);
  build_padding_side(PaddingSide::End, end_frame);
  auto* paddings = new QHBoxLayout;
  paddings->addWidget(start_frame_);
  paddings->addWidget(end_frame);
  page->addLayout(paddings, 1);
  page->addWidget(named_button(definitions, "Reset All Definitions", "Command_reset_all_changes"));
  right->addWidget(definitions, 0, 0);

  plan_frame_ = new QFrame(display_frame_);
  plan_frame_->setObjectName("Frame_mesh_plan");
  plan_frame_->setAutoFillBackground(true);
  auto* plan_grid = new QGridLayout(plan_frame_);
  plan_ = new MeshPicture(plan_frame_);
  plan_->setObjectName("Picture_mesh_plan");
  section_ = new MeshPicture(plan_frame_);
  section_->setObjectName("Picture_mesh_section");
  const auto& view = editor_.view;
  plan_->setMinimumSize(static_cast<int>(view.plan.width), static_cast<int>(view.plan.height));
  section_->setMinimumSize(static_cast<int>(view.section.width),
                           static_cast<int>(view.section.height));
  plan_grid->addWidget(named_button(plan_frame_, "Reset", "Command_reset_mesh"), 0, 2);
  plan_grid->addWidget(named_bar(plan_frame_, Qt::Horizontal, "HScroll_mesh_centres", -10, 10), 0,
                       1);
  plan_grid->addWidget(named_bar(plan_frame_, Qt::Vertical, "VScroll_mesh_scale",
                                 output::MeshView::kZoomMin, output::MeshView::kZoomMax),
                       1, 0, 2, 1);
  plan_grid->addWidget(plan_, 1, 1);
  plan_grid->addWidget(named_bar(plan_frame_, Qt::Vertical, "VScroll_mesh_plan_centre", -10, 10), 1,
                       2);
  plan_grid->addWidget(section_, 2, 1);
  plan_grid->addWidget(named_bar(plan_frame_, Qt::Vertical, "VScroll_mesh_section_centre", -10, 10),
                       2, 2);
  auto* status = new QHBoxLayout;
  for (std::size_t i = 0; i < 2; ++i) {
    status_[i] = new QLabel(plan_frame_);
    status_[i]->setObjectName(i == 0 ? "Status_mesh_plan_1" : "Status_mesh_plan_2");
    status->addWidget(status_[i]);
  }
  plan_grid->addLayout(status, 3, 0, 1, 3);
  right->addWidget(plan_frame_, 0, 0);
  display->addLayout(right, 1);
  layout->addWidget(display_frame_, 1);

  auto* bottom = new QHBoxLayout;
  const std::array<const char*, 4> count_names{"Text_nx", "Text_ny", "Text_nz", "Text_product"};
  const std::array<const char*, 4> count_labels{"Nx", "Ny", "Nz", "Total cells"};
  for (std::size_t i = 0; i < 4; ++i) {
    counts_[i] = named_box(this, count_names[i]);
    counts_[i]->setReadOnly(true);
    bottom->addWidget(new QLabel(count_labels[i], this));
    bottom->addWidget(counts_[i]);
  }
  bottom->addStretch(1);
  bottom->addWidget(named_button(this, "Cancel", "Command_Cancel_Mesh"));
  bottom->addWidget(named_button(this, "Continue", "Command_Done_Mesh"));
  layout->addLayout(bottom);

  // What the user does goes to the editor; the form then shows its state.
  connect(tabs_, &QTabBar::currentChanged, this,
          [this](int tab) { act([&] { editor_.tab_clicked(tab); }); });
  connect(node_grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    act([&] { editor_.node_grid_clicked(row + 1, column); });
  });
  connect(core_[0], &QLineEdit::textEdited, this,
          [this](const QString& t) { act([&] { editor_.core_start_changed(t.toStdString()); }); });
  connect(core_[1], &QLineEdit::textEdited, this,
          [this](const QString& t) { act([&] { editor_.core_end_changed(t.toStdString()); }); });
  connect(core_[2], &QLineEdit::textEdited, this, [this](const QString& t) {
    act([&] { editor_.core_cell_size_changed(t.toStdString()); });
  });
  const auto on_click = [this](const char* name, auto handler) {
    connect(button(name), &QPushButton::clicked, this,
            [this, handler] { act([&] { (editor_.*handler)(); }); });
  };
  on_click("Command_apply_core_mesh_changes", &MeshEditor::apply_changes);
  on_click("Command_cancel_core_mesh_changes", &MeshEditor::cancel_changes);
  on_click("Command_reset_all_changes", &MeshEditor::reset_all_changes);
  on_click("Command_padding", &MeshEditor::padding_clicked);
  on_click("Command_reset_mesh", &MeshEditor::reset_view);
  on_click("Command_reset", &MeshEditor::reset_mesh);
  connect(button("Command_Done_Mesh"), &QPushButton::clicked, this, [this] {
    act([&] { editor_.done(); });
    if (editor_.closed) accept();
  });
  connect(button("Command_Cancel_Mesh"), &QPushButton::clicked, this, [this] {
    editor_.cancel();
    QDialog::reject();
  });
  const auto on_bar = [this](const char* name, void (MeshEditor::*handler)(int32_t)) {
    connect(bar(name), &QScrollBar::valueChanged, this,
            [this, handler](int v) { act([&] { (editor_.*handler)(v); }); });
  };
  on_bar("HScroll_mesh_centres", &MeshEditor::pan_x);
  on_bar("VScroll_mesh_plan_centre", &MeshEditor::pan_y);
  on_bar("VScroll_mesh_section_centre", &MeshEditor::pan_z);
  on_bar("VScroll_mesh_scale", &MeshEditor::zoom);
  plan_->on_mouse_move = [this](double x, double y) {
    act([&] { editor_.view.read_out_plan(x, y); });
  };
  section_->on_mouse_move = [this](double x, double y) {
    act([&] { editor_.view.read_out_section(x, y); });
  };

  // It works unseen: shown, its icon would lie over the tabs.
  resizer_ = new qel::ControlResizer(this);
  resizer_->setObjectName("qzControlReSizer");
  resizer_->hide();
  refresh();
}

MeshEditorForm::~MeshEditorForm() = default;

void MeshEditorForm::build_padding_side(PaddingSide side, QGroupBox* frame) {
  const bool start = side == PaddingSide::Start;
  const auto i = side_index(side);
  auto* side_layout = new QVBoxLayout(frame);
  padding_counts_[i] =
      named_box(frame, start ? "Text_mesh_start_padding_count" : "Text_mesh_end_padding_count");
  padding_grids_[i] = new QTableWidget(frame);
  padding_grids_[i]->setObjectName(start ? "Grid_mesh_start_padding" : "Grid_mesh_end_padding");
  padding_grids_[i]->setColumnCount(2);
  padding_grids_[i]->setHorizontalHeaderLabels({"", "Value"});
  padding_grids_[i]->verticalHeader()->hide();
  padding_edits_[i] =
      named_box(padding_grids_[i]->viewport(), start ? "Text_edit_start" : "Text_edit_end");
  padding_edits_[i]->hide();
  padding_edits_[i]->installEventFilter(this);
  side_layout->addWidget(padding_counts_[i]);
  side_layout->addWidget(padding_grids_[i], 1);

  connect(padding_counts_[i], &QLineEdit::textEdited, this, [this, start](const QString& t) {
    act([&] {
      start ? editor_.start_count_changed(t.toStdString())
            : editor_.end_count_changed(t.toStdString());
    });
  });
  connect(padding_grids_[i], &QTableWidget::cellClicked, this, [this, side](int row, int column) {
    act([&] { editor_.padding_grid_clicked(side, row + 1, column); });
    if (editor_.padding(side).edit_visible) padding_edits_[side_index(side)]->setFocus();
  });
  connect(padding_grids_[i]->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this, side] { act([&] { editor_.padding_grid_scrolled(side); }); });
  connect(padding_edits_[i], &QLineEdit::textEdited, this, [this, side](const QString& t) {
    act([&] { editor_.padding_edit_changed(side, t.toStdString()); });
  });
}

QTableWidget* MeshEditorForm::padding_grid(PaddingSide side) const {
  return padding_grids_[side_index(side)];
}
QLineEdit* MeshEditorForm::padding_count(PaddingSide side) const {
  return padding_counts_[side_index(side)];
}
QLineEdit* MeshEditorForm::padding_edit(PaddingSide side) const {
  return padding_edits_[side_index(side)];
}

QPushButton* MeshEditorForm::button(const char* object_name) const {
  return findChild<QPushButton*>(object_name);
}

QScrollBar* MeshEditorForm::bar(const char* object_name) const {
  return findChild<QScrollBar*>(object_name);
}

void MeshEditorForm::act(const std::function<void()>& action) {
  // The pictures take their present sizes, for the next drawing to fit them.
  auto& view = editor_.view;
  view.plan = {double(plan_->width()), double(plan_->height()), double(plan_->width() - 4),
               double(plan_->height() - 4)};
  view.section = {double(section_->width()), double(section_->height()),
                  double(section_->width() - 4), double(section_->height() - 4)};
  action();
  refresh();
}

void MeshEditorForm::refresh() {
  const QSignalBlocker block_tabs(tabs_);
  tabs_->setCurrentIndex(editor_.current_tab);
  display_frame_->setVisible(editor_.display_frame_visible);
  plan_frame_->setVisible(editor_.plan_frame_visible);
  // The plan frame lies over the definitions: what it covers is not on show.
  definitions_->setVisible(!editor_.plan_frame_visible);
  start_frame_->setVisible(editor_.start_padding_visible);
  padding_button_->setText(q(editor_.padding_caption));
  button("Command_apply_core_mesh_changes")->setEnabled(editor_.apply_enabled);
  button("Command_cancel_core_mesh_changes")->setEnabled(editor_.cancel_enabled);
  button("Command_reset_all_changes")->setEnabled(editor_.reset_all_enabled);

  const std::array<const std::string*, 4> core_texts{
      &editor_.core_start_text, &editor_.core_end_text, &editor_.core_cell_size_text,
      &editor_.core_count_text};
  for (std::size_t i = 0; i < 4; ++i)
    if (core_[i]->text() != q(*core_texts[i])) core_[i]->setText(q(*core_texts[i]));
  for (std::size_t i = 0; i < 3; ++i) counts_[i]->setText(q(editor_.axis_count_texts[i]));
  counts_[3]->setText(q(editor_.product_text));

  node_grid_->setRowCount(static_cast<int>(editor_.node_rows.size()));
  for (std::size_t r = 0; r < editor_.node_rows.size(); ++r) {
    const auto& row = editor_.node_rows[r];
    const int at = static_cast<int>(r);
    set_cell(node_grid_, at, 0, row.index);
    auto* keep = new QTableWidgetItem;
    keep->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    keep->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
    node_grid_->setItem(at, 1, keep);
    set_cell(node_grid_, at, 2, row.value);
    node_grid_->item(at, 2)->setBackground(cell_colour(row.value_colour));
    set_cell(node_grid_, at, 3, row.distance);
    set_cell(node_grid_, at, 4, "");
  }
  refresh_padding(PaddingSide::Start);
  refresh_padding(PaddingSide::End);

  {
    const QSignalBlocker a(bar("HScroll_mesh_centres")), b(bar("VScroll_mesh_plan_centre")),
        c(bar("VScroll_mesh_section_centre")), d(bar("VScroll_mesh_scale"));
    const auto& view = editor_.view;
    bar("HScroll_mesh_centres")->setValue(view.x_pan_bar);
    bar("VScroll_mesh_plan_centre")->setValue(view.y_pan_bar);
    bar("VScroll_mesh_section_centre")->setValue(view.z_pan_bar);
    bar("VScroll_mesh_scale")->setValue(view.zoom_bar);
  }
  if (drawn_ != editor_.view.drawings) {
    drawn_ = editor_.view.drawings;
    const auto& view = editor_.view;
    plan_->set_image(draw_mesh_picture(QSize(int(view.plan.width), int(view.plan.height)),
                                       view.plan_lines, plan_->palette()));
    section_->set_image(draw_mesh_picture(QSize(int(view.section.width), int(view.section.height)),
                                          view.section_lines, section_->palette()));
  }
  status_[0]->setText(q(editor_.view.status_x));
  status_[1]->setText(q(editor_.view.status_y));
}

void MeshEditorForm::refresh_padding(PaddingSide side) {
  const auto i = side_index(side);
  const auto& controls = editor_.padding(side);
  if (padding_counts_[i]->text() != q(controls.count_text))
    padding_counts_[i]->setText(q(controls.count_text));
  auto* grid = padding_grids_[i];
  const QSignalBlocker block(grid->verticalScrollBar());
  grid->setRowCount(static_cast<int>(controls.grid.values.size()));
  for (std::size_t r = 0; r < controls.grid.values.size(); ++r) {
    set_cell(grid, static_cast<int>(r), 0, std::to_string(r + 1));
    set_cell(grid, static_cast<int>(r), 1, controls.grid.values[r]);
  }
  place_edit_box(side);
}

void MeshEditorForm::place_edit_box(PaddingSide side) {
  const auto i = side_index(side);
  const auto& controls = editor_.padding(side);
  auto* edit = padding_edits_[i];
  if (!controls.edit_visible) {
    edit->hide();
    return;
  }
  // Over column 1 of the row taken for editing.
  edit->setGeometry(
      padding_grids_[i]->visualRect(padding_grids_[i]->model()->index(editor_.padding_row - 1, 1)));
  if (edit->text() != q(controls.edit_text)) edit->setText(q(controls.edit_text));
  edit->show();
}

bool MeshEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == padding_edits_[0] || watched == padding_edits_[1]))
    act([&] { editor_.padding_edit_lost_focus(); });
  return QDialog::eventFilter(watched, event);
}

void MeshEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The layout at the first showing is what later resizes scale from; from then on the
  // resizer, not the layout, places the dialog's controls.
  if (!loaded_) {
    layout()->activate();
    resizer_->ResetControls();
    layout()->setEnabled(false);
    loaded_ = true;
  }
}

void MeshEditorForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isMinimized() || !loaded_) return;
  resizer_->ResizeControls();
  // The definitions page, hidden under the plan frame at the first showing, takes its
  // place by its own layout whichever of the two shows.
  replace_contents(*display_frame_);
}

void MeshEditorForm::reject() { QDialog::reject(); }

}  // namespace orvex::export_qt
