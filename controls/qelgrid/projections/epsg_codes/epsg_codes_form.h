// Form_utility_define_EPSG_codes ("EPSG Codes"): the widgets of the EPSG codes dialog,
// its add-projection frame with the projection panel, and its datum-transform frames.
// The behaviour is EpsgCodesDialog's; the form copies the boxes the user types in to it
// before each command and shows its view after.
#pragma once

#include "qelgrid/projections/epsg_codes/epsg_codes_dialog.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qel::projection {
class ProjectionPanelWidget;
}

namespace qelgrid::projections {

class EpsgCodesForm : public QDialog {
  Q_OBJECT

 public:
  // Loads the dialog (EpsgCodesDialog::open) over the process's EPSG tables.
  explicit EpsgCodesForm(QWidget* parent = nullptr);

  EpsgCodesDialog& dialog() { return dialog_; }
  // The controls by their names, for the tests.
  QComboBox* groupList() const { return group_; }
  QComboBox* systemList() const { return system_; }
  QLineEdit* box(const char* name) const;
  QPushButton* button(const char* name) const;
  QCheckBox* supportedCheck() const { return supported_; }
  QAction* loadDatabaseItem() const { return load_database_; }
  QFrame* addProjectionFrame() const { return add_projection_frame_; }
  qel::projection::ProjectionPanelWidget* panel() const { return panel_; }
  QFrame* datumTransformFrame() const { return datum_frame_; }
  QComboBox* targetList() const { return target_; }
  QComboBox* codeList() const { return code_; }
  QFrame* rotationFrame() const { return rotation_frame_; }
  QFrame* ordinateFrame() const { return ordinate_frame_; }
  QFrame* addDatumFrame() const { return add_datum_frame_; }

 private:
  void build_main_view(QWidget* main);
  void build_datum_frames();
  void toDialog();
  void fromDialog();
  // Copies the typed boxes to the dialog, runs the command and shows the result.
  template <typename Command>
  void run(Command command);

  EpsgCodesDialog dialog_;
  QWidget* main_view_ = nullptr;
  QComboBox* group_ = nullptr;
  QComboBox* system_ = nullptr;
  QCheckBox* supported_ = nullptr;
  QAction* load_database_ = nullptr;
  QFrame* add_projection_frame_ = nullptr;
  qel::projection::ProjectionPanelWidget* panel_ = nullptr;
  QFrame* datum_frame_ = nullptr;
  QComboBox* target_ = nullptr;
  QComboBox* code_ = nullptr;
  QCheckBox* reversible_ = nullptr;
  QPlainTextEdit* remarks_ = nullptr;
  QFrame* translation_frame_ = nullptr;
  QFrame* rotation_frame_ = nullptr;
  QFrame* ordinate_frame_ = nullptr;
  QFrame* add_datum_frame_ = nullptr;
  QGridLayout* datum_grid_ = nullptr;
  int32_t shown_height_twips_ = 0;
  bool filling_ = false;
};

// What the details panel and the Save Grid command do to ask for an EPSG code: reads the
// EPSG definitions file when no tables are loaded, clears epsg_dialog_cancelled, shows
// the dialog modally and returns epsg_dialog_cancelled (0: current_epsg_code holds the
// code chosen).
int16_t show_epsg_codes_dialog(QWidget* parent);

}  // namespace qelgrid::projections
