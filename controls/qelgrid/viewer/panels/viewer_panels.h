// The controls of the viewer's three panels that lie over its picture: the colour-table
// strip (Frame_colour_table), the image-details panel (Frame_details with its inner frame
// Frame_details_resize) and the histogram panel (Frame_histogram). Made once with the
// control; the control's handlers read and write them, and tests find them by these
// names (a control array's member i is named "<name>_<i>").
#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qelgrid::viewer {

class PictureBox;

// A spin button: a down and an up arrow, each a click of its own.
class SpinButton : public QWidget {
 public:
  explicit SpinButton(QWidget* parent);
  std::function<void()> on_down;
  std::function<void()> on_up;
  QPushButton* down() const { return down_; }
  QPushButton* up() const { return up_; }

 private:
  QPushButton* down_ = nullptr;
  QPushButton* up_ = nullptr;
};

struct ColourTableStrip {
  QLabel* Label_image_4 = nullptr;
  PictureBox* Picture_texture_colour_bar = nullptr;
  // 0: from the current colour table's folder; 1: from the colour tables' own folder.
  std::array<QPushButton*, 2> Command_select_colour_table{};
  QPushButton* Command_clear_colour_table = nullptr;
  QPushButton* Command_colour_table = nullptr;  // "Done"
};

struct DetailsPanel {
  QLineEdit* Text_grid_file_name = nullptr;
  QLineEdit* Text_grid_format = nullptr;
  QLineEdit* Text_min_east = nullptr;
  QLineEdit* Text_max_east = nullptr;
  QLineEdit* Text_min_north = nullptr;
  QLineEdit* Text_max_north = nullptr;
  QLineEdit* Text_x_cell = nullptr;
  QLineEdit* Text_y_cell = nullptr;
  QLineEdit* Text_num_x = nullptr;
  QLineEdit* Text_num_y = nullptr;
  QLineEdit* Text_grid_rot = nullptr;
  QLineEdit* Text_grid_null = nullptr;
  QLineEdit* Text_grid_read_increment = nullptr;
  QLineEdit* Text_grid_zmin = nullptr;
  QLineEdit* Text_grid_zmax = nullptr;
  QLineEdit* Text_grid_zmean = nullptr;
  QLineEdit* Text_grid_zvar = nullptr;
  QLineEdit* Text_sun_inclin = nullptr;
  SpinButton* Spin_sun_illumination = nullptr;
  QLineEdit* Text_sun_azimuth = nullptr;
  SpinButton* Spin_sun_azimuth = nullptr;
  QLineEdit* Text_sun_contrast = nullptr;
  QLineEdit* Text_datum = nullptr;
  QLineEdit* Text_projection = nullptr;
  QPushButton* Command_select_EPSG_code = nullptr;
  QLineEdit* Text_EPSG_code = nullptr;
  QPushButton* Command_define_mapinfo = nullptr;
  QPushButton* Command_done_details = nullptr;
};

struct HistogramPanel {
  // The row of buttons and boxes below the graph.
  QFrame* Frame_histo_left = nullptr;
  // 0 "Read", 1 "Save".
  std::array<QPushButton*, 2> Command_read_histogram{};
  // 0 "Reset", 1 "Update".
  std::array<QPushButton*, 2> Command_update_histogram{};
  QLineEdit* Text_grid_minimum = nullptr;
  QLineEdit* Text_grid_maximum = nullptr;
  QComboBox* Combo_histogram_distribution = nullptr;
  QLineEdit* Text_num_bins = nullptr;
  QPushButton* Command_done_histogram = nullptr;
};

struct ViewerPanels {
  ColourTableStrip strip;
  DetailsPanel details;
  HistogramPanel histogram;
};

// Each fills its frame with the panel's controls, captions and tool tips.
void build_colour_table_strip(ColourTableStrip& strip, QFrame* frame, PictureBox* colour_bar);
void build_details_panel(DetailsPanel& panel, QFrame* inner_frame);
void build_histogram_panel(HistogramPanel& panel, QFrame* frame);

}  // namespace qelgrid::viewer
