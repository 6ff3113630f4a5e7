// Qel2024_Projection: the read-only panel that shows one coordinate system. The
// property QelCoordinateSystem hands records in and out through the host's exchanged
// record (set it to show that record; read it to get the record back with its
// constants). The behaviour is ProjectionPanel's.
#pragma once

#include <QWidget>

#include "qelprojection/projection_panel.h"

class QComboBox;
class QFrame;
class QLineEdit;

namespace qel::projection {

class ProjectionPanelWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int QelCoordinateSystem READ qelCoordinateSystem WRITE setQelCoordinateSystem)

 public:
  explicit ProjectionPanelWidget(kestrine::coordinates::CoordinateSystemRecord& exchange,
                                 QWidget* parent = nullptr, ProjectionConstants constants = {});

  int qelCoordinateSystem();
  void setQelCoordinateSystem(int value);

  ProjectionPanel& panel() { return panel_; }
  QComboBox* projectionList() const { return projection_; }
  QComboBox* ellipsoidList() const { return ellipsoid_; }
  QComboBox* hemisphereList() const { return hemisphere_; }
  QFrame* parameterFrame() const { return display_frame_; }
  QLineEdit* ermapperName() const { return erm_name_; }
  QLineEdit* falseEasting() const { return false_east_; }
  QLineEdit* scaleFactor() const { return scale_factor_; }

 private:
  void show_view();

  ProjectionPanel panel_;
  QComboBox* projection_;
  QComboBox* ellipsoid_;
  QComboBox* hemisphere_;
  QFrame* display_frame_;
  QLineEdit* erm_name_;
  QLineEdit* epsg_number_;
  QLineEdit* false_east_;
  QLineEdit* false_north_;
  QLineEdit* scale_factor_;
  QLineEdit* longitude_origin_;
  QLineEdit* latitude_origin_;
  QLineEdit* zone_number_;
  QLineEdit* parallel_1_;
  QLineEdit* parallel_2_;
  QLineEdit* zone_width_;
};

}  // namespace qel::projection
