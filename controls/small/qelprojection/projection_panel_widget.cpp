#include "qelprojection/projection_panel_widget.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qel::projection {

namespace {

QString text_of(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

ProjectionPanelWidget::ProjectionPanelWidget(
    kestrine::coordinates::CoordinateSystemRecord& exchange, QWidget* parent,
    ProjectionConstants constants)
    : QWidget(parent), panel_(exchange, std::move(constants)) {
  setObjectName("Qel2024_Projection");
  QFont font("Arial", 9);
  font.setBold(true);
  setFont(font);
  auto* layout = new QVBoxLayout(this);

  // Both frames are disabled: the panel is read-only.
  auto* type_frame = new QFrame(this);
  type_frame->setObjectName("Frame_projection_type");
  type_frame->setEnabled(false);
  auto* type_row = new QHBoxLayout(type_frame);
  type_row->addWidget(new QLabel("Projection", type_frame));
  projection_ = new QComboBox(type_frame);
  projection_->setObjectName("Combo_projection");
  for (std::string_view entry : projection_entries) projection_->addItem(text_of(entry));
  type_row->addWidget(projection_, 1);
  layout->addWidget(type_frame);

  display_frame_ = new QFrame(this);
  display_frame_->setObjectName("Frame_projection_display");
  display_frame_->setEnabled(false);
  auto* grid = new QGridLayout(display_frame_);
  const auto value_box = [this](const char* name, const char* tip) {
    auto* box = new QLineEdit(display_frame_);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    if (tip) box->setToolTip(tip);
    return box;
  };
  ellipsoid_ = new QComboBox(display_frame_);
  ellipsoid_->setObjectName("Combo_spheroid");
  for (const auto& e : ellipsoid_entries) ellipsoid_->addItem(text_of(e.name), e.code);
  hemisphere_ = new QComboBox(display_frame_);
  hemisphere_->setObjectName("Combo_hemisphere");
  for (std::string_view h : hemisphere_entries) hemisphere_->addItem(text_of(h));
  erm_name_ = value_box("Text_ERMapper_Name", nullptr);
  epsg_number_ = value_box("Text_EPSG_Number", nullptr);
  false_east_ = value_box("Text_false_east", "False easting of the projection (m)");
  false_north_ = value_box("Text_false_north", "False northing of the projection (m)");
  scale_factor_ = value_box("Text_scale_factor", "Scale factor on the central meridian");
  longitude_origin_ = value_box("Text_longitude_origin", "Longitude of the projection's origin");
  latitude_origin_ = value_box("Text_latitude_origin", "Latitude of the projection's origin");
  zone_number_ = value_box("Text_zone_number", nullptr);
  parallel_1_ = value_box("Text_standard_parallel_1", "First standard parallel");
  parallel_2_ = value_box("Text_standard_parallel_2", "Second standard parallel");
  zone_width_ = value_box("Text_zone_width", "Width of a projection zone");
  const auto place = [&](const char* caption, QWidget* w, int row, int column) {
    grid->addWidget(new QLabel(caption, display_frame_), row, column);
    grid->addWidget(w, row + 1, column);
  };
  place("Ellipsoid", ellipsoid_, 0, 0);
  place("ERM Name", erm_name_, 0, 2);
  place("Hemisphere", hemisphere_, 2, 0);
  place("EPSG Number", epsg_number_, 2, 2);
  place("False Easting", false_east_, 4, 0);
  place("False Northing", false_north_, 4, 1);
  place("Scale Factor", scale_factor_, 4, 2);
  place("Longitude Origin", longitude_origin_, 6, 0);
  place("Latitude Origin", latitude_origin_, 6, 1);
  place("Zone Number", zone_number_, 6, 2);
  place("Standard Parallel 1", parallel_1_, 8, 0);
  place("Standard Parallel 2", parallel_2_, 8, 1);
  place("Zone Width", zone_width_, 8, 2);
  layout->addWidget(display_frame_);
  show_view();
}

int ProjectionPanelWidget::qelCoordinateSystem() { return panel_.coordinate_system(); }

void ProjectionPanelWidget::setQelCoordinateSystem(int) {
  panel_.set_coordinate_system();
  show_view();
}

void ProjectionPanelWidget::show_view() {
  const ProjectionPanelView& v = panel_.view();
  projection_->setCurrentIndex(v.projection_entry);
  // An ellipsoid code without an entry leaves the list as it was.
  if (v.ellipsoid_entry >= 0) ellipsoid_->setCurrentIndex(v.ellipsoid_entry);
  hemisphere_->setCurrentIndex(v.hemisphere_entry);
  display_frame_->setVisible(v.parameters_visible);
  const auto set = [](QLineEdit* box, const std::string& text) {
    box->setText(QString::fromStdString(text));
  };
  set(erm_name_, v.ermapper_name);
  set(epsg_number_, v.epsg_number);
  set(false_east_, v.false_easting);
  set(false_north_, v.false_northing);
  set(scale_factor_, v.scale_factor);
  set(longitude_origin_, v.longitude_origin);
  set(latitude_origin_, v.latitude_origin);
  set(zone_number_, v.zone_number);
  set(parallel_1_, v.standard_parallel_1);
  set(parallel_2_, v.standard_parallel_2);
  set(zone_width_, v.zone_width);
}

}  // namespace qel::projection
