// Form_output ("IP Data output") as widgets: the format list, the four option tabs with
// the selection lists, the window-set boxes, the error controls and the UBC 2-D boxes,
// the window's own survey tree, "Output Data" and "Done". What the controls hold and
// what their choices do is OutputWindow's; the form shows it and hands choices back.
#pragma once

#include "export/window/output_window.h"
#include "export_qt/output_area_widgets.h"

#include "processing/site_map/plan_canvas.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTreeView;
class QVBoxLayout;
namespace qel {
class ControlResizer;
class VBTreeView;
}  // namespace qel

namespace orvex::export_qt {

class Ubc3dPanelPage;

class OutputWindowForm : public QDialog {
  Q_OBJECT

 public:
  // main_tree: the main window's tree, whose unchecked nodes are unchecked here.
  explicit OutputWindowForm(const processing::NodeTree* main_tree = nullptr,
                            output::OutputWindowServices services = {}, QWidget* parent = nullptr);
  ~OutputWindowForm() override;

  // The load step, then the widgets shown from the window's controls.
  void load();

  output::OutputWindow& window() { return *window_; }

  QComboBox* formatList() const { return format_; }
  QTabWidget* tabs() const { return tabs_; }
  QComboBox* lineList() const { return line_; }
  QComboBox* dataTypeList() const { return data_type_; }
  QComboBox* arrayTypeList() const { return array_type_; }
  QLabel* dataSenseLabel() const { return data_sense_label_; }
  QComboBox* dataSenseList() const { return data_sense_; }
  QComboBox* outputDataList() const { return output_data_; }
  QComboBox* coordinatesList() const { return coordinates_; }
  QComboBox* outputTimeWindowsList() const { return output_time_windows_; }
  QComboBox* componentList() const { return component_; }
  QLabel* dipoleSelections() const { return dipole_selections_; }
  QListWidget* dipoleList() const { return dipoles_; }
  QComboBox* timeWindowsList() const { return time_windows_; }
  QLineEdit* mxStartBox() const { return mx_start_; }
  QLineEdit* mxEndBox() const { return mx_end_; }
  QLineEdit* ipRadiusBox() const { return ip_radius_; }
  QLineEdit* ipWeightBox() const { return ip_weight_; }
  QComboBox* ubc2dVersionList() const { return ubc2d_version_; }
  qel::VBTreeView* tree() const { return tree_; }
  QLabel* sitePicture() const { return site_picture_; }
  const QImage& siteImage() const { return site_image_; }
  QPushButton* outputButton() const { return output_; }
  QPushButton* doneButton() const { return done_; }
  QComboBox* driveList() const { return drive_; }
  qel::ControlResizer* resizer() const { return resizer_; }
  // The root the folder list stands on and the folder it shows chosen.
  std::string shownRoot() const;
  std::string shownFolder() const;

 protected:
  // Unless minimized, the controls scale with the window from the load's layout.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // As large as the pages need, within the screen's free area.
  void fit_to_screen();
  void build_file_menu(QVBoxLayout* top);
  void build_inversion_frames(QFormLayout* location_form);
  QWidget* ubc3d_page();
  void show_folder(const std::string& root, const std::string& folder);
  void choose_folder(const QModelIndex& index);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Expands the folder list down to its chosen folder and scrolls it into view.
  void reveal_folder();
  void show_controls();
  void take_controls();
  void list_chosen(QComboBox* box, output::ListControl& list);
  void output_data_pressed();
  // A box or check box that only the "Output Data" press reads, kept with its field.
  QLineEdit* command_box(QFormLayout* form, const char* label, const char* name,
                         std::string output::OutputCommandControls::*field);
  QCheckBox* command_check(QFormLayout* form, const char* caption, const char* name,
                           int32_t output::OutputCommandControls::*field);
  void draw_site_map();
  // The "Area Selection" tab; its widgets and the format's options shown from the controls.
  QWidget* area_page();
  void show_area();
  void take_area();
  // A handler run between taking the widgets' values and showing the result.
  void run_handler(const std::function<void()>& handler);

  std::unique_ptr<output::OutputWindow> window_;
  const processing::NodeTree* main_tree_;
  bool showing_ = false;  // set while the widgets are filled from the controls

  QComboBox* format_;
  QTabWidget* tabs_;
  QComboBox *line_, *data_type_, *array_type_, *data_sense_, *output_data_, *coordinates_,
      *output_time_windows_, *component_, *time_windows_, *ubc2d_version_;
  QLabel *data_sense_label_, *dipole_selections_;
  DropDownList* dipoles_;
  QPushButton* dropdown_;
  QComboBox* drive_;
  QTreeView* folder_;
  QFileSystemModel* folders_model_;
  QLineEdit *mx_start_, *mx_end_, *num_output_;
  QRadioButton *error_from_voltage_, *error_from_resistivity_;
  QLineEdit *res_percent_, *res_floor_, *vp_percent_, *vp_floor_, *mx_percent_, *mx_floor_;
  QCheckBox *ignore_db_errors_, *swap_electrodes_, *null_chi_, *distance_weight_;
  QLineEdit *ip_weight_, *ip_radius_;
  QLineEdit *depth_padding_, *lateral_padding_;
  std::array<QLineEdit*, 3> depth_mesh_;
  QCheckBox* ubc_weighting_;
  std::array<QLineEdit*, 2> weighting_;
  QLineEdit *res_ini_, *res_ref_, *chg_ini_, *chg_ref_, *res_ini_con_, *res_ref_con_;
  qel::VBTreeView* tree_;
  SiteMapPicture* site_picture_;
  QImage site_image_;
  std::unique_ptr<processing::NodeTree> site_tree_;
  std::unique_ptr<processing::ImageCanvas> site_canvas_;
  QCheckBox *apply_limits_, *show_elev_;
  std::array<QLineEdit*, 4> limits_{};
  QLineEdit *step_x_, *step_y_;
  QScrollBar *x_centre_, *y_centre_, *scale_;
  QLabel *easting_, *northing_;
  QPushButton* transform_button_;
  int previous_tab_ = 0;
  QPushButton *output_, *done_;
  Ubc3dPanelPage* ubc3d_tabs_;
  std::vector<std::pair<QLineEdit*, std::string output::OutputCommandControls::*>> command_boxes_;
  std::vector<std::pair<QCheckBox*, int32_t output::OutputCommandControls::*>> command_checks_;
  QComboBox* move_electrodes_ = nullptr;
  QCheckBox* fix_vp_sign_ = nullptr;
  qel::ControlResizer* resizer_ = nullptr;
  bool loaded_ = false;          // resizing scales from the load's layout only
  bool folder_moved_ = false;    // the user moved through the folder list
  bool showing_folder_ = false;  // the list is being set to the controls' folder
};

// The window shown modally over the main window after its load, as the main window's
// data-output command shows it; returns when "Done" (or the close box) ends it.
void show_output_window(QWidget* main_window, const processing::NodeTree* main_tree);

}  // namespace orvex::export_qt
