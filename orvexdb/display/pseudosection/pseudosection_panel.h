// The pseudosection panel: the colour picture of one colour section of the display grid,
// the profile along the current level above it and the diagonal through the current
// cell beside it. This class holds the panel's whole behaviour (pointer mapping, the
// nearest-cell pick, keys, layout decisions, colour sections, drawing into its backing
// image, the profile graphs, the life cycle); the window's widget only shows the image,
// forwards input and mirrors the list. Events reach the host synchronously through
// PanelEvents.
#pragma once

#include "display/pseudosection/colour_sections.h"
#include "display/display_controls.h"
#include "display/image/picture_surface.h"
#include "display/graph_api.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::display {

struct ImageDisplayRequest;
struct ImagePlacement;

// The panel's ten events, in their declared order.
struct PanelEvents {
  std::function<void(int16_t button, int16_t shift, float x, float y, const std::string& caption,
                     double xp, double yp)>
      PseudosectionMouseMove;
  std::function<void(int16_t button, int16_t shift, float x, float y, int32_t plot_point,
                     int32_t level)>
      PseudosectionMouseDown;
  std::function<void(int32_t plot_point, int32_t level)> PseudosectionPointSelected;
  std::function<void(int32_t mode)> PseudosectionDisplayModeChanged;
  std::function<void(int16_t button, int16_t shift, float x, float y, int32_t in_view,
                     const std::string& caption, double xp, double yp)>
      IPprofileMouseMove;
  std::function<void(int16_t direction)> SelectNextRepeat;
  std::function<void(const std::string& caption, double xp, double yp)> UpdateStatusBarDisplay;
  std::function<void()> SetPlotLimits;
  std::function<void(float ratio)> SplitterProfilePseudosectionResize;
  std::function<void(float ratio)> SplitterDiagonalPseudosectionResize;
};

// What the panel asks of the widgets that show it. Every member has a harmless default,
// so the panel also runs without any.
class PanelView {
 public:
  virtual ~PanelView() = default;
  // The backing image changed.
  virtual void picture_changed() {}
  // The colour list, its selection, the corner buttons or the grid button changed.
  virtual void controls_changed() {}
  virtual void focus_picture() {}
  // The two splitters' RatioFromTop: setting one lays out its children again.
  virtual float profile_ratio() const { return profile_ratio_; }
  virtual void set_profile_ratio(float r) { profile_ratio_ = r; }
  virtual float diagonal_ratio() const { return diagonal_ratio_; }
  virtual void set_diagonal_ratio(float r) { diagonal_ratio_ = r; }
  // Outer height of the picture (its inner height is the image's).
  virtual double picture_outer_height() const { return -1; }

 private:
  float profile_ratio_ = 0.325f;
  float diagonal_ratio_ = 0.76f;
};

// The backing image of the picture, in pixels (its scale unit).
class PanelPicture : public PictureSurface {
 public:
  void set_size(int32_t width, int32_t height);
  void clear() override;
  double scaleWidth() const override { return image_.width(); }
  double scaleHeight() const override { return image_.height(); }
  void paintStretched(const QImage& picture, const QRectF& target) override;
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }

 private:
  QImage image_{QSize(1, 1), QImage::Format_RGB32};
};

// The minimum-curvature gridding of the numerical library, arguments in its order.
struct GridderArguments {
  std::string grid_file;
  double x0 = 0, y0 = 0, dx = 0, dy = 0;
  int32_t nx = 0, ny = 0;
  float radius = 0;
  std::string data_file;
  int32_t z_channel = 0;
  float null_value = 0;
  int32_t channel_count = 0;
  int32_t coordinate_flag = 0, transform = 0, orientation = 0;
  float z_min = 0, z_max = 0;
  float angle = 0;
};
using GridderCall = std::function<void(GridderArguments& a, int32_t& status)>;
// The library's MINC8 through the program's binding.
void call_minc8(GridderArguments& a, int32_t& status);

using ImageCall =
    std::function<void(ImageDisplayRequest&, PictureSurface&, ImagePlacement&, int32_t& status)>;

// Cell size, columns, rows and search radius of the gridded image for the x and y
// extents of the grid and the smallest receiver dipole length d1. The cell size is
// settled along both axes before the columns and rows are counted, so that the grid
// spans the data.
struct GridGeometry {
  double cell = 0;
  int32_t nx = 0, ny = 0;
  float radius = 0;
};
GridGeometry grid_geometry(double x_extent, double y_extent, double d1);

class PseudosectionPanel : public PanelApi {
 public:
  PseudosectionPanel();
  ~PseudosectionPanel() override;
  PseudosectionPanel(const PseudosectionPanel&) = delete;
  PseudosectionPanel& operator=(const PseudosectionPanel&) = delete;

  void set_view(PanelView* view) { view_ = view ? view : &no_view_; }
  void set_graphs(GraphApi* ip_profile, GraphApi* diagonal) {
    ip_graph_ = ip_profile;
    diagonal_graph_ = diagonal;
  }
  void set_gridder(GridderCall call) { gridder_ = std::move(call); }
  void set_image_display(ImageCall call) { image_display_ = std::move(call); }
  PanelEvents events;

  // ---- PanelApi ----
  void set_enabled(bool enabled) override { Enabled = enabled; }
  void set_pseudosection_display_scale() override;
  void ClearPsueodosectionDisplay() override;
  void set_doApplyMask(bool on) override { doApplyMask = on; }
  void update_pseudosection_display(bool update_grid, int32_t plot_point, int32_t level,
                                    int32_t& ierr) override;
  int32_t colour_section() const override { return colour.section; }
  void get_display_index_and_range(int32_t& colour_index, float& range_min,
                                   float& range_max) override;
  bool is_enabled() const override { return Enabled; }
  void invalidate_drawings() override {
    PseudosectionValid = IPProfileValid = IPDiagonalProfileValid = false;
  }

  // ---- public members ----
  void PseudosectionSetFocus() override { view_->focus_picture(); }
  void Terminate();
  void display_em_profile();
  float SplitterRatioTop() const { return view_->profile_ratio(); }
  float SplitterRatioLeft() const { return view_->diagonal_ratio(); }
  void setSplitterRatioTop(float ratio) override;
  void setSplitterRatioLeft(float ratio) override;
  void set_display_index_and_range(int32_t section) override;
  void get_display_value(int32_t colour_index, float range_min, float range_max, float& cval,
                         int32_t& pcol) const;
  int32_t CurrentDisplayColourSection() const { return colour.section; }
  void setCurrentDisplayColourSection(int32_t section);
  int32_t CurrentColourIndex() const override { return colour.colour_index; }
  void setPseudosectionValid(bool valid) override { PseudosectionValid = valid; }
  void setIPProfileValid(bool valid) override { IPProfileValid = valid; }
  // One flag under two names: read as IPDiagonaProfileValid, written as
  // IPDiagonalProfileValid.
  bool IPDiagonaProfileValid() const { return IPDiagonalProfileValid; }
  void setIPDiagonalProfileValid(bool on) { IPDiagonalProfileValid = on; }

  // ---- handlers of the panel's own controls ----
  void colour_list_clicked(int32_t index);
  void colour_list_focus(bool has_focus) { colour_list_has_focus = has_focus; }
  void nextrepeat_clicked(int16_t index);
  void set_plot_limits_clicked();
  void show_grid_clicked();
  void picture_mouse_move(int16_t button, int16_t shift, float x, float y);
  void picture_mouse_down(int16_t button, int16_t shift, float x, float y);
  // The control's key preview: true when the key was consumed.
  bool key_down(int32_t key_code);
  void ip_profile_mouse_move(int16_t button, int16_t shift, float x, float y, int32_t in_view,
                             double xp, double yp);
  void diagonal_mouse_move(double xp, double yp);
  void ip_profile_point_selected(int32_t data_point);
  void diagonal_point_selected(int32_t data_point);

  // ---- layout (sizes in twips) ----
  // The picture's pixel size changed.
  void picture_resized(int32_t width_px, int32_t height_px);
  // The left pane: the box (left, top, width, height) for the profile splitter, or none
  // while the pane is too small.
  std::optional<std::array<int32_t, 4>> left_pane_resized(int32_t width, int32_t height);
  struct RightPaneLayout {
    int32_t list_width = 0;
    int32_t graph_width = 0, graph_height = 0;
  };
  std::optional<RightPaneLayout> right_pane_resized(int32_t width, int32_t height,
                                                    int32_t list_height, int32_t frame_height);
  void profile_splitter_resized();
  void control_resized() { set_pseudosection_display_scale(); }

  // ---- drawings ----
  void draw_pseudosection(bool update_grid, int32_t& status);
  void draw_ip_profile(int32_t& status);
  void draw_diagonal_profile(int32_t& status);

  // ---- the panel's controls as the widget mirrors them ----
  ListControl Combo_colour_section;
  std::array<bool, 8> nextrepeat_visible{true, true, true, true, true, true, true, true};
  std::string show_grid_caption = "Show Grid";
  PanelPicture picture;
  // Drawings of the picture made so far (a drawing that returned at once counts none).
  int32_t picture_drawings = 0;

  // ---- state ----
  bool Enabled = true;
  bool profile_splitter_events = true;
  bool diagonal_splitter_events = true;
  bool PseudosectionValid = false;
  int32_t grid_display = 0;
  bool IPProfileValid = false;
  bool IPDiagonalProfileValid = false;
  bool doApplyMask = false;
  bool colour_list_has_focus = false;
  ColourSetting colour;
  GraphTable ip_profile_data;
  std::vector<int32_t> ip_profile_points{0};
  int32_t diagonal_point_count = 0;
  GraphTable diagonal_data;
  // Plot point and level of each diagonal point, from 1.
  std::vector<std::array<int32_t, 2>> diagonal_cells{{0, 0}};
  std::vector<int32_t> csem_profile_points{0};
  GraphTable csem_profile_data;
  GraphCodes csem_profile_markers, csem_profile_colours;
  int32_t em_profile_window_count = 0;
  GraphTable em_profile_data;
  std::string layer_data_file, layer_grid_file, layer_histogram_file;
  float grid_aspect = 0;
  double grid_x_min = 0, grid_x_max = 0, grid_y_min = 0, grid_y_max = 0;
  float histogram_min = 0, histogram_max = 0;
  std::vector<int32_t> histogram_cumulative, histogram_counts;
  int32_t panel_plot_point = 0, panel_level = 0;

 private:
  void sync_show_grid_button();
  // The value shown for the cell (level j, plot point i): a CSEM window, a CSEM slot or
  // the colour index's slot.
  float cell_value(int32_t level, int32_t plot_point) const;
  int32_t first_reading(int32_t level, int32_t plot_point) const;
  bool make_grid_image(bool update_grid, int32_t& status);
  void draw_csem_windows(GraphApi& g, int32_t level, int32_t n);
  void current_point_line(GraphApi& g);
  void delete_layer_files();
  std::string caption() const { return Combo_colour_section.text(); }

  PanelView no_view_;
  PanelView* view_ = &no_view_;
  GraphApi* ip_graph_ = nullptr;
  GraphApi* diagonal_graph_ = nullptr;
  GridderCall gridder_;
  ImageCall image_display_;
};

}  // namespace orvex::display
