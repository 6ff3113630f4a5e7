#include "qelgrid/projections/mapinfo/mapinfo_projection_form.h"

#include "qelgrid/projections/dialog_form_widgets.h"
#include "qelgrid/projections/mapinfo/coordinate_system_initialisation.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_dialog_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace qelgrid::projections {

namespace {

// The parameter boxes in MapInfoParameterId order, with their captions.
struct ParameterBox {
  const char* name;
  const char* caption;
};
constexpr ParameterBox kParameterBoxes[kMapInfoParameterCount] = {
    {"Text_longitude_origin", "Longitude Origin"},
    {"Text_latitude_origin", "Latitude Origin"},
    {"Text_parallel_1", "Standard Parallel 1"},
    {"Text_parallel_2", "Standard Parallel 2"},
    {"Text_azimuth", "Azimuth"},
    {"Text_scale", "Scale Factor"},
    {"Text_false_east", "False Easting"},
    {"Text_false_north", "False Northing"},
    {"Text_range", "Range"},
};

// The point boxes of the two scale-point frames, in the order of the dialog's points.
constexpr const char* kPointBoxes[kTransformPointBoxes] = {
    "Text_grid_east_0", "Text_grid_north_0", "Text_map_east_0", "Text_map_north_0",
    "Text_grid_east_1", "Text_grid_north_1", "Text_map_east_1", "Text_map_north_1"};
constexpr const char* kPointCaptions[4] = {"Grid East", "Grid North", "Map East", "Map North"};

QComboBox* make_list(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  return list;
}

QLineEdit* make_box(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

MapInfoProjectionForm::MapInfoProjectionForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_define_MapInfo_transform");
  setWindowTitle("Projection Definitions");
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                 ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  QFont font("Arial");
  font.setPointSizeF(8.5);
  font.setBold(true);
  setFont(font);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* options = new QHBoxLayout;
  planar_ = new QRadioButton("Planar", this);
  planar_->setObjectName("Option_display_style_0");
  vertical_ = new QRadioButton("Vertical", this);
  vertical_->setObjectName("Option_display_style_1");
  options->addWidget(planar_);
  options->addWidget(vertical_);
  options->addStretch(1);
  layout->addLayout(options);
  build_projection_page();
  build_transform_page();
  layout->addWidget(projection_page_);
  layout->addWidget(transform_page_);
  auto* closing = new QHBoxLayout;
  closing->addStretch(1);
  auto* cancel = make_button(this, "Command_cancel", "Cancel");
  auto* save = make_button(this, "Command_save", "Continue");
  closing->addWidget(cancel);
  closing->addWidget(save);
  layout->addLayout(closing);

  connect(planar_, &QRadioButton::toggled, this, [this](bool on) {
    if (on && !filling_) run([this] { dialog_.select_page(kPlanarPage); });
  });
  connect(vertical_, &QRadioButton::toggled, this, [this](bool on) {
    if (on && !filling_) run([this] { dialog_.select_page(kVerticalPage); });
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    dialog_.cancel();
    reject();
  });
  connect(save, &QPushButton::clicked, this, [this] {
    toDialog();
    const bool closes = dialog_.continue_pressed();
    fromDialog();
    if (closes) accept();
  });

  dialog_.open();
  fromDialog();
}

void MapInfoProjectionForm::build_projection_page() {
  projection_page_ = new QFrame(this);
  projection_page_->setObjectName("Frame_MapInfo_projection");
  auto* grid = new QGridLayout(projection_page_);
  QWidget* page = projection_page_;
  const auto caption = [&](const char* text, int row, int column) {
    grid->addWidget(new QLabel(text, page), row, column);
  };
  caption("Coordinate Group", 0, 0);
  grid->addWidget(make_list(page, "Combo_group"), 1, 0, 1, 2);
  caption("Coordinate System", 0, 2);
  grid->addWidget(make_list(page, "Combo_system"), 1, 2, 1, 2);
  definition_ = new QLabel(page);
  definition_->setObjectName("Label_MapInfoString");
  definition_->setWordWrap(true);
  grid->addWidget(definition_, 2, 0, 1, 4);
  caption("Projection", 3, 0);
  grid->addWidget(make_list(page, "Combo_projection"), 4, 0, 1, 2);
  caption("Datum", 3, 2);
  grid->addWidget(make_list(page, "Combo_datum"), 4, 2, 1, 2);
  caption("Name", 5, 0);
  auto* name = make_box(page, "Text_name");
  name->setReadOnly(true);
  grid->addWidget(name, 6, 0);
  caption("Region", 5, 1);
  auto* region = make_box(page, "Text_region");
  region->setReadOnly(true);
  grid->addWidget(region, 6, 1);
  caption("Ellipsoid", 5, 2);
  auto* ellipsoid = make_list(page, "Combo_ellipsoid");
  ellipsoid->setEnabled(false);
  grid->addWidget(ellipsoid, 6, 2, 1, 2);
  for (std::size_t k = 0; k < kMapInfoParameterCount; ++k) {
    const int row = 7 + static_cast<int>(k / 4) * 2;
    const int column = static_cast<int>(k % 4);
    caption(kParameterBoxes[k].caption, row, column);
    grid->addWidget(make_box(page, kParameterBoxes[k].name), row + 1, column);
  }
  caption("Units", 11, 1);
  grid->addWidget(make_list(page, "Combo_units"), 12, 1, 1, 2);
  for (int k = 0; k < 10; ++k) {
    auto* hidden = make_box(page, ("Text_datum_" + std::to_string(k)).c_str());
    hidden->hide();
  }
  auto* display = make_button(page, "Command_display_string", "Display coordsys");
  grid->addWidget(display, 13, 0);
  auto* coordsys = make_box(page, "Text_coordsys");
  coordsys->setReadOnly(true);
  grid->addWidget(coordsys, 13, 1, 1, 3);
  transparency_ = new QCheckBox("Enable transparency", page);
  transparency_->setObjectName("Check_Enable_transparency");
  transparency_->setToolTip(
      "Turn this checkbox off if you do not wish the image to have a transparent background in "
      "MapInfo");
  grid->addWidget(transparency_, 14, 0, 1, 2);

  connect(list("Combo_group"), &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.choose_group(i); });
  });
  connect(list("Combo_system"), &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.choose_system(i); });
  });
  connect(list("Combo_projection"), &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.choose_projection(i); });
  });
  connect(list("Combo_datum"), &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.choose_datum(i); });
  });
  connect(list("Combo_units"), &QComboBox::activated, this, [this](int i) {
    if (!filling_) run([this, i] { dialog_.choose_units(i); });
  });
  connect(display, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.display_coordsys(); }); });
}

void MapInfoProjectionForm::build_transform_page() {
  transform_page_ = new QFrame(this);
  transform_page_->setObjectName("Frame_coord_transform");
  auto* layout = new QVBoxLayout(transform_page_);
  auto* depth_row = new QHBoxLayout;
  depth_row->addWidget(new QLabel("Depth Stretch", transform_page_));
  depth_row->addWidget(make_box(transform_page_, "Text_depth_scale"));
  layout->addLayout(depth_row);
  const char* titles[2] = {"First Scale Point", "Second Scale Point"};
  for (int f = 0; f < 2; ++f) {
    auto* frame = new QFrame(transform_page_);
    frame->setObjectName(("Frame_scale_point_" + std::to_string(f)).c_str());
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(titles[f], frame), 0, 0, 1, 4);
    for (int k = 0; k < 4; ++k) {
      grid->addWidget(new QLabel(kPointCaptions[k], frame), 1, k);
      grid->addWidget(make_box(frame, kPointBoxes[f * 4 + k]), 2, k);
    }
    layout->addWidget(frame);
  }
  auto* buttons = new QHBoxLayout;
  auto* oblique =
      make_button(transform_page_, "Command_use_oblique_baseline", "Use Oblique baseline");
  auto* load = make_button(transform_page_, "Command_load_coordinate_file", "Load From CRD File");
  auto* save = make_button(transform_page_, "Command_save_coordinate_file", "Save To CRD File");
  buttons->addWidget(oblique);
  buttons->addWidget(load);
  buttons->addWidget(save);
  layout->addLayout(buttons);

  connect(oblique, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.use_oblique_baseline(); }); });
  connect(load, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.load_coordinate_file(); }); });
  connect(save, &QPushButton::clicked, this,
          [this] { run([this] { dialog_.save_coordinate_file(); }); });
}

QComboBox* MapInfoProjectionForm::list(const char* name) const {
  return findChild<QComboBox*>(name);
}

QLineEdit* MapInfoProjectionForm::box(const char* name) const {
  return findChild<QLineEdit*>(name);
}

QPushButton* MapInfoProjectionForm::button(const char* name) const {
  return findChild<QPushButton*>(name);
}

template <typename Command>
void MapInfoProjectionForm::run(Command command) {
  toDialog();
  command();
  fromDialog();
}

void MapInfoProjectionForm::toDialog() {
  MapInfoDialogView& v = dialog_.view();
  for (std::size_t k = 0; k < kMapInfoParameterCount; ++k)
    v.parameters[k] = box(kParameterBoxes[k].name)->text().toStdString();
  v.transparency = transparency_->isChecked();
  v.depth_scale = box("Text_depth_scale")->text().toStdString();
  for (std::size_t k = 0; k < kTransformPointBoxes; ++k)
    v.points[k] = box(kPointBoxes[k])->text().toStdString();
}

void MapInfoProjectionForm::fromDialog() {
  filling_ = true;
  const MapInfoDialogView& v = dialog_.view();
  planar_->setChecked(v.page == kPlanarPage);
  vertical_->setChecked(v.page == kVerticalPage);
  projection_page_->setVisible(v.page == kPlanarPage);
  transform_page_->setVisible(v.page == kVerticalPage);
  fill_list(list("Combo_group"), v.groups, v.group_index);
  fill_list(list("Combo_system"), v.systems, v.system_index);
  fill_list(list("Combo_projection"), v.projections, v.projection_index);
  fill_list(list("Combo_datum"), v.datums, v.datum_index);
  fill_list(list("Combo_ellipsoid"), v.ellipsoids, v.ellipsoid_index);
  fill_list(list("Combo_units"), v.units, v.units_index);
  list("Combo_datum")->setEnabled(v.datum_enabled);
  list("Combo_units")->setEnabled(v.units_enabled);
  definition_->setText(qt_text(v.definition_line));
  box("Text_name")->setText(qt_text(v.datum_name));
  box("Text_region")->setText(qt_text(v.datum_region));
  for (std::size_t k = 0; k < kMapInfoParameterCount; ++k) {
    QLineEdit* b = box(kParameterBoxes[k].name);
    b->setText(qt_text(v.parameters[k]));
    b->setEnabled(v.parameter_enabled[k]);
  }
  for (std::size_t k = 0; k < v.datum_values.size(); ++k)
    box(("Text_datum_" + std::to_string(k)).c_str())->setText(qt_text(v.datum_values[k]));
  box("Text_coordsys")->setText(qt_text(v.coordsys));
  transparency_->setChecked(v.transparency);
  box("Text_depth_scale")->setText(qt_text(v.depth_scale));
  for (std::size_t k = 0; k < kTransformPointBoxes; ++k)
    box(kPointBoxes[k])->setText(qt_text(v.points[k]));
  filling_ = false;
}

int16_t show_mapinfo_projection_dialog(QWidget* parent) {
  if (mapinfo_projection_list().mapinfo_group_count == 0) initialise_coordinate_systems();
  if (mapinfo_projection_list().mapinfo_group_count == 0) return -1;
  ProjectionDialogState& state = projection_dialog_state();
  state.mapinfo_dialog_cancelled = 0;
  MapInfoProjectionForm form(parent);
  form.exec();
  return state.mapinfo_dialog_cancelled;
}

}  // namespace qelgrid::projections
