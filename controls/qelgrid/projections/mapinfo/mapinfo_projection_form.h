// Form_define_MapInfo_transform ("Projection Definitions"): the "Planar" page of the
// MapInfo projection dialog (lists, parameter boxes, the clause and transparency) and its
// "Vertical" page (the two-point transform and its ".crd" file). The behaviour is
// MapInfoProjectionDialog's; the form copies the boxes to it before each command and
// shows its view after.
#pragma once

#include "qelgrid/projections/mapinfo/mapinfo_projection_dialog.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qelgrid::projections {

class MapInfoProjectionForm : public QDialog {
  Q_OBJECT

 public:
  // Loads the dialog (MapInfoProjectionDialog::open) over the process's projection list.
  explicit MapInfoProjectionForm(QWidget* parent = nullptr);

  MapInfoProjectionDialog& dialog() { return dialog_; }
  // The controls by their names, for the tests.
  QComboBox* list(const char* name) const;
  QLineEdit* box(const char* name) const;
  QPushButton* button(const char* name) const;
  QRadioButton* planarOption() const { return planar_; }
  QRadioButton* verticalOption() const { return vertical_; }
  QCheckBox* transparencyCheck() const { return transparency_; }
  QLabel* definitionLabel() const { return definition_; }
  QFrame* projectionPage() const { return projection_page_; }
  QFrame* transformPage() const { return transform_page_; }

 private:
  void build_projection_page();
  void build_transform_page();
  void toDialog();
  void fromDialog();
  template <typename Command>
  void run(Command command);

  MapInfoProjectionDialog dialog_;
  QRadioButton* planar_ = nullptr;
  QRadioButton* vertical_ = nullptr;
  QFrame* projection_page_ = nullptr;
  QFrame* transform_page_ = nullptr;
  QLabel* definition_ = nullptr;
  QCheckBox* transparency_ = nullptr;
  bool filling_ = false;
};

// What the details panel and the Save Grid command do to ask for a MapInfo coordinate
// system: set up the projection list when it holds no group, show the dialog modally
// when it does (mapinfo_dialog_cancelled cleared first), and return
// mapinfo_dialog_cancelled (0: mapinfo_coordsys and mapinfo_transparency hold the
// choice); -1 when there was no list to show.
int16_t show_mapinfo_projection_dialog(QWidget* parent);

}  // namespace qelgrid::projections
