#include "qelgrid/projections/epsg_codes/epsg_codes_form.h"

#include "qelgrid/projections/dialog_form_widgets.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_store.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/projections/projection_dialog_state.h"

#include "qelprojection/projection_panel_widget.h"

#include "paths/system_folders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qelgrid::projections {

namespace {

constexpr int kTwipsPerPixel = 15;
// Rows of the datum-transform frame's grid that the add-datum frame may cover.
constexpr int kTranslationRow = 5;
constexpr int kOrdinateRow = 7;

// A box of the main view: its name, its caption, its text in the view, and whether the
// user types into it.
struct MainBox {
  const char* name;
  const char* caption;
  std::string EpsgCodesView::*text;
  bool typed;
  int row, column;
};

const MainBox kMainBoxes[] = {
    {"Text_EPSG_code", "EPSG Code", &EpsgCodesView::epsg_code, false, 2, 0},
    {"Text_PCS_code", "PCS Code", &EpsgCodesView::pcs_code, false, 2, 1},
    {"Text_EPSG_area_of_use", "Area of use", &EpsgCodesView::area_of_use, false, 2, 2},
    {"Text_longitude_min", "Longitude Min", &EpsgCodesView::longitude_min, false, 3, 0},
    {"Text_latitude_min", "Latitude Min", &EpsgCodesView::latitude_min, false, 3, 1},
    {"Text_longitude_max", "Longitude Max", &EpsgCodesView::longitude_max, false, 3, 2},
    {"Text_latitude_max", "Latitude Max", &EpsgCodesView::latitude_max, false, 3, 3},
    {"Text_Ellipsoid", "Ellipsoid", &EpsgCodesView::ellipsoid, false, 4, 0},
    {"Text_Ellipsoid_code", "EPSG Code", &EpsgCodesView::ellipsoid_code, false, 4, 1},
    {"Text_Semi_major_axis", "Semi-major", &EpsgCodesView::semi_major_axis, false, 4, 2},
    {"Text_Semi_minor_axis", "Semi-minor", &EpsgCodesView::semi_minor_axis, false, 4, 3},
    {"Text_inv_flattening", "Inv flattening", &EpsgCodesView::inverse_flattening, false, 5, 0},
    {"Text_MapProjectionMethod", "Projection", &EpsgCodesView::method, false, 5, 1},
    {"Text_MapProjectionMethod_code", "EPSG Code", &EpsgCodesView::method_code, false, 5, 2},
    {"Text_false_east", "False Easting", &EpsgCodesView::false_easting, false, 6, 0},
    {"Text_false_north", "False Northing", &EpsgCodesView::false_northing, false, 6, 1},
    {"Text_scale_factor", "Scale Factor", &EpsgCodesView::scale_factor, false, 6, 2},
    {"Text_units", "Units", &EpsgCodesView::units, false, 6, 3},
    {"Text_longitude_origin", "Longitude Origin", &EpsgCodesView::longitude_origin, false, 7, 0},
    {"Text_latitude_origin", "Latitude Origin", &EpsgCodesView::latitude_origin, false, 7, 1},
    {"Text_standard_parallel_1", "Standard Parallel 1", &EpsgCodesView::standard_parallel_1, false,
     7, 2},
    {"Text_standard_parallel_2", "Standard Parallel 2", &EpsgCodesView::standard_parallel_2, false,
     7, 3},
    {"Text_Fennick_Projection", "Fennick", &EpsgCodesView::fennick_projection, false, 8, 1},
    {"Text_MapInfo_coordsys", "MapInfo", &EpsgCodesView::mapinfo_coordsys, false, 9, 0},
    {"Text_lookup_EPSG_code", "EPSG Code", &EpsgCodesView::lookup_epsg_code, true, 10, 0},
    {"Text_lookup_PCS_code", "PCS Code", &EpsgCodesView::lookup_pcs_code, true, 10, 1},
    {"Text_EPSG_name", "EPSG Name", &EpsgCodesView::epsg_name, true, 10, 2},
};

using FramesView = DatumTransformFramesView;

// A box of the datum-transform frames.
struct FrameBox {
  const char* name;
  const char* caption;
  std::string* (*text)(FramesView&);
  bool typed;
};

const FrameBox kDatumBoxes[] = {
    {"Text_datum_transform_name", "Name", [](FramesView& v) { return &v.name; }, false},
    {"Text_source_projection", "Source Projection", [](FramesView& v) { return &v.source_code; },
     false},
    {"Text_source_projection_name", "", [](FramesView& v) { return &v.source_name; }, false},
    {"Text_target_projection", "Target Projection", [](FramesView& v) { return &v.target_code; },
     false},
    {"Text_target_projection_name", "", [](FramesView& v) { return &v.target_name; }, false},
    {"Text_datum_transform_method", "Method", [](FramesView& v) { return &v.method; }, false},
};
const FrameBox kTranslationBoxes[] = {
    {"Text_dx", "DX", [](FramesView& v) { return &v.translation[0]; }, true},
    {"Text_dy", "DY", [](FramesView& v) { return &v.translation[1]; }, true},
    {"Text_dz", "DZ", [](FramesView& v) { return &v.translation[2]; }, true},
};
const FrameBox kRotationBoxes[] = {
    {"Text_rx", "RX", [](FramesView& v) { return &v.rotation_scale[0]; }, true},
    {"Text_ry", "RY", [](FramesView& v) { return &v.rotation_scale[1]; }, true},
    {"Text_rz", "RZ", [](FramesView& v) { return &v.rotation_scale[2]; }, true},
    {"Text_sc", "SC", [](FramesView& v) { return &v.rotation_scale[3]; }, true},
};
const FrameBox kOrdinateBoxes[] = {
    {"Text_ord_1", "Ord 1", [](FramesView& v) { return &v.ordinates[0]; }, false},
    {"Text_ord_2", "Ord 2", [](FramesView& v) { return &v.ordinates[1]; }, false},
    {"Text_ord_3", "Ord 3", [](FramesView& v) { return &v.ordinates[2]; }, false},
};
const FrameBox kAddDatumBoxes[] = {
    {"Text_description", "Description", [](FramesView& v) { return &v.description; }, true},
    {"Text_new_datum_name", "Name", [](FramesView& v) { return &v.new_name; }, true},
    {"Text_datum_dx", "DX", [](FramesView& v) { return &v.datum_values[0]; }, false},
    {"Text_datum_dy", "DY", [](FramesView& v) { return &v.datum_values[1]; }, false},
    {"Text_datum_dz", "DZ", [](FramesView& v) { return &v.datum_values[2]; }, false},
    {"Text_datum_rx", "RX", [](FramesView& v) { return &v.datum_values[3]; }, false},
    {"Text_datum_ry", "RY", [](FramesView& v) { return &v.datum_values[4]; }, false},
    {"Text_datum_rz", "RZ", [](FramesView& v) { return &v.datum_values[5]; }, false},
    {"Text_datum_sc", "SC", [](FramesView& v) { return &v.datum_values[6]; }, false},
};

template <std::size_t N>
void add_frame_boxes(QWidget* parent, QGridLayout* grid, const FrameBox (&boxes)[N], int row) {
  int column = 0;
  for (const FrameBox& b : boxes) {
    if (b.caption[0] != '\0') grid->addWidget(new QLabel(b.caption, parent), row, column);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(b.name);
    grid->addWidget(edit, row + 1, column++);
  }
}

QFrame* make_frame(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

}  // namespace

EpsgCodesForm::EpsgCodesForm(QWidget* parent)
    : QDialog(parent),
      dialog_(
          [this] {
            if (panel_) panel_->setProperty("QelCoordinateSystem", 1);
          },
          kestrine::paths::system_folders().program_data_folder, projection_user_data_folder()) {
  setObjectName("Form_utility_define_EPSG_codes");
  setWindowTitle("EPSG Codes");
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  load_database_ = menu->addAction("Load EPS Database");
  load_database_->setObjectName("menu_load_database");
  layout->setMenuBar(menu);

  main_view_ = new QWidget(this);
  layout->addWidget(main_view_);
  build_main_view(main_view_);
  build_datum_frames();
  layout->addWidget(datum_frame_);

  auto* closing = new QHBoxLayout;
  closing->addStretch(1);
  auto* cancel = make_button(this, "Command_cancel", "Cancel");
  auto* done = make_button(this, "Command_done", "Done");
  closing->addWidget(cancel);
  closing->addWidget(done);
  layout->addLayout(closing);
  resize(8870 / kTwipsPerPixel, 8240 / kTwipsPerPixel);
  shown_height_twips_ = dialog_.view().height_twips;

  connect(load_database_, &QAction::triggered, this,
          [this] { run([this] { dialog_.load_eps_database(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    dialog_.cancel();
    reject();
  });
  connect(done, &QPushButton::clicked, this, [this] {
    dialog_.done();
    accept();
  });

  dialog_.open();
  fromDialog();
}

void EpsgCodesForm::build_main_view(QWidget* main) {
  auto* grid = new QGridLayout(main);
  grid->addWidget(new QLabel("Datum", main), 0, 0);
  group_ = new QComboBox(main);
  group_->setObjectName("Combo_EPSG_group");
  grid->addWidget(group_, 1, 0, 1, 2);
  grid->addWidget(new QLabel("Name", main), 0, 2);
  system_ = new QComboBox(main);
  system_->setObjectName("Combo_EPSG_group_list");
  grid->addWidget(system_, 1, 2, 1, 2);
  for (const MainBox& b : kMainBoxes) {
    auto* cell = new QVBoxLayout;
    cell->addWidget(new QLabel(b.caption, main));
    auto* edit = new QLineEdit(main);
    edit->setObjectName(b.name);
    edit->setReadOnly(!b.typed);
    cell->addWidget(edit);
    grid->addLayout(cell, b.row * 2, b.column, 1,
                    b.name == std::string("Text_MapInfo_coordsys") ? 3 : 1);
  }
  supported_ = new QCheckBox("Projection Supported", main);
  supported_->setObjectName("Check_Projection_Supported");
  supported_->setEnabled(false);
  grid->addWidget(supported_, 16, 0);
  auto* mapinfo = make_button(main, "Command_display_mapinfo", "MapInfo");
  grid->addWidget(mapinfo, 18, 3);
  auto* view_transforms =
      make_button(main, "Command_View_Datum_Transforms", "View Datum Transforms");
  auto* add =
      make_button(main, "Command_add_projection_to_list", "Add this Projection to Preferences");
  grid->addWidget(view_transforms, 16, 2);
  grid->addWidget(add, 16, 3);
  auto* find_code = make_button(main, "Command_lookup_epsg", "Find Code");
  auto* find_pcs = make_button(main, "Command_lookup_pcs_code", "Find Code");
  auto* find_name = make_button(main, "Command_lookup_epsg_name", "Find Name");
  grid->addWidget(find_code, 22, 0);
  grid->addWidget(find_pcs, 22, 1);
  grid->addWidget(find_name, 22, 2);

  add_projection_frame_ = make_frame(main, "Frame_add_projection_to_list");
  auto* frame_layout = new QVBoxLayout(add_projection_frame_);
  panel_ = new qel::projection::ProjectionPanelWidget(
      projection_dialog_state().current_coordinate_system, add_projection_frame_);
  frame_layout->addWidget(panel_);
  auto* frame_buttons = new QHBoxLayout;
  auto* modify =
      make_button(add_projection_frame_, "Command_modify_projections", "Add Projection To List");
  auto* done_add =
      make_button(add_projection_frame_, "Command_done_add_projection_to_list", "Done");
  frame_buttons->addWidget(modify);
  frame_buttons->addWidget(done_add);
  frame_layout->addLayout(frame_buttons);
  grid->addWidget(add_projection_frame_, 24, 0, 1, 4);
  add_projection_frame_->hide();

  connect(group_, &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.choose_group(i); });
  });
  connect(system_, &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.choose_system(i); });
  });
  connect(find_code, &QPushButton::clicked, this, [this] { run([this] { dialog_.find_code(); }); });
  connect(find_pcs, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.find_pcs_code(); }); });
  connect(find_name, &QPushButton::clicked, this, [this] { run([this] { dialog_.find_name(); }); });
  connect(box("Text_EPSG_name"), &QLineEdit::textEdited, this, [this] {
    if (!filling_) dialog_.name_edited();
  });
  connect(mapinfo, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.show_mapinfo(); }); });
  connect(add, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.open_add_projection(); }); });
  connect(modify, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.add_projection_to_list(); }); });
  connect(done_add, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.close_add_projection(); }); });
  connect(view_transforms, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.view_datum_transforms(); }); });
}

void EpsgCodesForm::build_datum_frames() {
  datum_frame_ = make_frame(this, "Frame_datum_transforms");
  auto* grid = new QGridLayout(datum_frame_);
  datum_grid_ = grid;
  grid->addWidget(new QLabel("Target CRS", datum_frame_), 0, 0);
  target_ = new QComboBox(datum_frame_);
  target_->setObjectName("Combo_datum_transform_0");
  grid->addWidget(target_, 1, 0, 1, 2);
  grid->addWidget(new QLabel("EPSG Transform Code", datum_frame_), 0, 2);
  code_ = new QComboBox(datum_frame_);
  code_->setObjectName("Combo_datum_transform_1");
  grid->addWidget(code_, 1, 2);
  reversible_ = new QCheckBox("Reversible", datum_frame_);
  reversible_->setObjectName("Check_operation_reversible");
  reversible_->setEnabled(false);
  grid->addWidget(reversible_, 1, 3);
  auto* details = new QWidget(datum_frame_);
  auto* details_grid = new QGridLayout(details);
  add_frame_boxes(details, details_grid, kDatumBoxes, 0);
  grid->addWidget(details, 2, 0, 1, 4);
  grid->addWidget(new QLabel("Remarks", datum_frame_), 3, 0);
  remarks_ = new QPlainTextEdit(datum_frame_);
  remarks_->setObjectName("Text_datum_transform_remarks");
  remarks_->setReadOnly(true);
  grid->addWidget(remarks_, 4, 0, 1, 4);

  translation_frame_ = make_frame(datum_frame_, "Frame_translate");
  auto* t_grid = new QGridLayout(translation_frame_);
  t_grid->addWidget(new QLabel("Translation", translation_frame_), 0, 0);
  add_frame_boxes(translation_frame_, t_grid, kTranslationBoxes, 1);
  grid->addWidget(translation_frame_, kTranslationRow, 0, 1, 4);
  rotation_frame_ = make_frame(datum_frame_, "Frame_rotations");
  auto* r_grid = new QGridLayout(rotation_frame_);
  r_grid->addWidget(new QLabel("Rotation/Scale", rotation_frame_), 0, 0);
  add_frame_boxes(rotation_frame_, r_grid, kRotationBoxes, 1);
  grid->addWidget(rotation_frame_, 6, 0, 1, 4);
  ordinate_frame_ = make_frame(datum_frame_, "Frame_ordinates");
  auto* o_grid = new QGridLayout(ordinate_frame_);
  o_grid->addWidget(new QLabel("Origin Ordinates", ordinate_frame_), 0, 0);
  add_frame_boxes(ordinate_frame_, o_grid, kOrdinateBoxes, 1);
  grid->addWidget(ordinate_frame_, kOrdinateRow, 0, 1, 4);

  add_datum_frame_ = make_frame(datum_frame_, "Frame_add_datum_to_list");
  auto* a_grid = new QGridLayout(add_datum_frame_);
  add_frame_boxes(add_datum_frame_, a_grid, kAddDatumBoxes, 0);
  auto* invert =
      make_button(add_datum_frame_, "Command_invert_datum_shift", "Invert Datum Shift Parameters");
  auto* add_new = make_button(add_datum_frame_, "Command_add_new_datum", "Add Datum to List");
  auto* done_add = make_button(add_datum_frame_, "Command_done_add_datum_to_list", "Done");
  a_grid->addWidget(invert, 2, 0, 1, 3);
  a_grid->addWidget(add_new, 2, 3, 1, 3);
  a_grid->addWidget(done_add, 2, 6, 1, 3);
  add_datum_frame_->hide();

  auto* create =
      make_button(datum_frame_, "Command_create_new_datum", "Add this Datum to Preferences");
  auto* done = make_button(datum_frame_, "Command_done_datum_transform", "Done");
  grid->addWidget(create, 9, 2);
  grid->addWidget(done, 9, 3);
  datum_frame_->hide();

  connect(target_, &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.frames().choose_target(epsg_definitions(), i); });
  });
  connect(code_, &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.frames().choose_code(epsg_definitions(), i); });
  });
  connect(create, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.open_add_datum(); }); });
  connect(invert, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.frames().invert(); }); });
  connect(add_new, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.frames().add_datum(); }); });
  connect(done_add, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.close_add_datum(); }); });
  connect(done, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.frames().close_frame(); }); });
}

QLineEdit* EpsgCodesForm::box(const char* name) const { return findChild<QLineEdit*>(name); }

QPushButton* EpsgCodesForm::button(const char* name) const { return findChild<QPushButton*>(name); }

template <typename Command>
void EpsgCodesForm::run(Command command) {
  toDialog();
  command();
  fromDialog();
}

void EpsgCodesForm::toDialog() {
  EpsgCodesView& v = dialog_.view();
  for (const MainBox& b : kMainBoxes)
    if (b.typed) v.*b.text = box(b.name)->text().toStdString();
  FramesView& f = dialog_.frames().view();
  for (const FrameBox& b : kTranslationBoxes) *b.text(f) = box(b.name)->text().toStdString();
  for (const FrameBox& b : kRotationBoxes) *b.text(f) = box(b.name)->text().toStdString();
  for (const FrameBox& b : kAddDatumBoxes)
    if (b.typed) *b.text(f) = box(b.name)->text().toStdString();
}

void EpsgCodesForm::fromDialog() {
  filling_ = true;
  const EpsgCodesView& v = dialog_.view();
  fill_list(group_, v.groups, v.group_index);
  std::vector<std::string> names;
  for (const EpsgSystemItem& item : v.systems) names.push_back(item.name);
  fill_list(system_, names, v.system_index);
  group_->setEnabled(v.system_selection_enabled);
  system_->setEnabled(v.system_selection_enabled);
  for (const MainBox& b : kMainBoxes) {
    QLineEdit* edit = box(b.name);
    if (edit->text().toStdString() != v.*b.text) edit->setText(qt_text(v.*b.text));
  }
  supported_->setChecked(v.projection_supported);
  button("Command_add_projection_to_list")->setEnabled(v.add_projection_enabled);
  add_projection_frame_->setVisible(v.add_projection_frame_visible);

  FramesView& f = dialog_.frames().view();
  datum_frame_->setVisible(f.frame_visible);
  main_view_->setVisible(!f.frame_visible);
  fill_list(target_, f.targets, f.target_index);
  fill_list(code_, f.codes, f.code_index);
  target_->setEnabled(f.transform_selection_enabled);
  code_->setEnabled(f.transform_selection_enabled);
  reversible_->setChecked(f.reversible);
  remarks_->setPlainText(qt_text(f.remarks));
  const auto show = [this, &f](const FrameBox& b) { box(b.name)->setText(qt_text(*b.text(f))); };
  for (const FrameBox& b : kDatumBoxes) show(b);
  for (const FrameBox& b : kTranslationBoxes) show(b);
  for (const FrameBox& b : kRotationBoxes) show(b);
  for (const FrameBox& b : kOrdinateBoxes) show(b);
  for (const FrameBox& b : kAddDatumBoxes) show(b);
  // The add-datum frame lies over the frame it covers.
  const bool over_ordinates = f.add_frame_visible && f.add_frame_over_ordinates;
  const bool over_translation = f.add_frame_visible && !f.add_frame_over_ordinates;
  if (f.add_frame_visible) {
    datum_grid_->removeWidget(add_datum_frame_);
    datum_grid_->addWidget(add_datum_frame_, over_ordinates ? kOrdinateRow : kTranslationRow, 0, 1,
                           4);
  }
  translation_frame_->setVisible(!over_translation);
  rotation_frame_->setVisible(f.rotations_visible);
  ordinate_frame_->setVisible(f.ordinates_visible && !over_ordinates);
  add_datum_frame_->setVisible(f.add_frame_visible);
  // The frames set the dialog's height; a height the user chose stays until they do.
  if (v.height_twips != shown_height_twips_) {
    shown_height_twips_ = v.height_twips;
    resize(width(), v.height_twips / kTwipsPerPixel);
  }
  filling_ = false;
}

int16_t show_epsg_codes_dialog(QWidget* parent) {
  ProjectionDialogState& state = projection_dialog_state();
  load_epsg_definitions_when_needed(projection_user_data_folder());
  state.epsg_dialog_cancelled = 0;
  EpsgCodesForm form(parent);
  form.exec();
  return state.epsg_dialog_cancelled;
}

}  // namespace qelgrid::projections
