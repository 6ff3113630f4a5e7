// The display window and what hosts read and set of it: zoom, the grid and image limits,
// the viewer settings and their replay, the display limits and the coordinate display
// transform.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/numbers.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"
#include "qelgrid/viewer/display/view_geometry.h"

#include <cmath>

namespace qelgrid::viewer {

namespace {
constexpr int32_t kFailed = -1;

bool window_valid(double xmin, double xmax, double ymin, double ymax) {
  return xmin < xmax && ymin < ymax;
}

// The limits of a shape or DXF overlay: the control reads no such file, so a named one
// has limits 0. Without a file nothing is written and the host sees the failure.
template <typename T>
void overlay_file_limits(const std::string& file, T& xmin, T& xmax, T& ymin, T& ymax,
                         int32_t& ierr) {
  ierr = kFailed;
  if (file.empty()) return;
  xmin = xmax = ymin = ymax = 0;
  ierr = 0;
}
}  // namespace

// ---- Zoom ----

void GridViewer::place_zoom_window(double& scale, double x, double y) {
  const DisplayLimits& full = state_.full_view_window;
  if (scale > 1) {
    state_.view_centre_x = x;
    state_.view_centre_y = y;
    const double h = (full[3] - full[2]) / scale;
    const double w = (full[1] - full[0]) / scale;
    const double aspect = state_.picture_aspect;
    double width = w, height = aspect > 0 ? w / aspect : h;
    if (h * aspect > w) {
      width = h * aspect;
      height = h;
    }
    state_.display_window = {x - width / 2, x + width / 2, y - height / 2, y + height / 2};
  } else {
    scale = 1.0;
    state_.display_window = full;
    state_.view_centre_x = (full[0] + full[1]) / 2;
    state_.view_centre_y = (full[2] + full[3]) / 2;
  }
  state_.zoom_scale = scale;
  fit_window_to_picture_aspect();
}

void GridViewer::set_zoom_window(double& scale, double x, double y) {
  place_zoom_window(scale, x, y);
  repaint_picture();
}

void GridViewer::zoom_by_wheel_step(bool from_mouse, int32_t delta, int32_t x, int32_t y) {
  if (!state_.grid_loaded || state_.action_in_progress) return;
  state_.action_in_progress = true;
  kestrine::debuglog::ignore_failure("a wheel step that fails leaves the zoom as it got", [&] {
    double scale = state_.zoom_scale * 1.1;
    if (delta > 0) scale = std::max(1.0, state_.zoom_scale * 0.9);
    cursor_.position = {x * state_.units_per_pixel + state_.display_window[0],
                        state_.display_window[3] - y * state_.units_per_pixel};
    const double px = cursor_.position[0], py = cursor_.position[1];
    place_zoom_window(scale, px, py);
    if (from_mouse && scale > 1) {
      // The wheel zooms about the point under the mouse: the window moves so that the
      // point stays at its pixel, where a replayed step centres on it instead.
      DisplayLimits& w = state_.display_window;
      const double upp = state_.units_per_pixel;
      const double shift_x = (px - x * upp) - w[0], shift_y = (py + y * upp) - w[3];
      w[0] += shift_x;
      w[1] += shift_x;
      w[2] += shift_y;
      w[3] += shift_y;
      state_.view_centre_x = (w[0] + w[1]) / 2;
      state_.view_centre_y = (w[2] + w[3]) / 2;
    }
    repaint_picture();
    cursor_.mode = CursorModeSelect;
    cursor_.line_in_progress = false;
  });
  state_.action_in_progress = false;
}

// ---- Limits ----

void GridViewer::SetDisplayLimits(float& xmin, float& xmax, float& ymin, float& ymax, float* dx,
                                  float* dy) {
  state_.display_limits = {xmin, xmax, dx ? *dx : 0.0, ymin, ymax, dy ? *dy : 0.0};
}

void GridViewer::SetDisplayLimitsD(double& xmin, double& xmax, double& ymin, double& ymax,
                                   double* dx, double* dy) {
  state_.display_limits = {xmin, xmax, dx ? *dx : 0.0, ymin, ymax, dy ? *dy : 0.0};
}

// Nothing loaded is a failure the host sees in ierr, rather than limits it never got.
void GridViewer::GetGridLimits(float& xmin, float& xmax, float& dx, int32_t& nx, float& ymin,
                               float& ymax, float& dy, int32_t& ny, float& zmin, float& zmax,
                               float& znull, int32_t& ierr) {
  double xmin_d = 0, xmax_d = 0, dx_d = 0, ymin_d = 0, ymax_d = 0, dy_d = 0;
  GetGridLimitsD(xmin_d, xmax_d, dx_d, nx, ymin_d, ymax_d, dy_d, ny, zmin, zmax, znull, ierr);
  if (ierr != 0) return;
  xmin = static_cast<float>(xmin_d);
  xmax = static_cast<float>(xmax_d);
  dx = static_cast<float>(dx_d);
  ymin = static_cast<float>(ymin_d);
  ymax = static_cast<float>(ymax_d);
  dy = static_cast<float>(dy_d);
  state_.coordinate_format = coordinate_format_for_cell(std::min(dx_d, dy_d));
}

void GridViewer::GetGridLimitsD(double& xmin, double& xmax, double& dx, int32_t& nx, double& ymin,
                                double& ymax, double& dy, int32_t& ny, float& zmin, float& zmax,
                                float& znull, int32_t& ierr) {
  if (state_.gridfile.empty()) {
    ierr = kFailed;
    return;
  }
  const GridRealHeader& d = state_.DHDR;
  xmin = d[0];
  xmax = d[1];
  ymin = d[2];
  ymax = d[3];
  dx = d[4];
  dy = d[5];
  nx = state_.IHDR[7];
  ny = state_.IHDR[8];
  zmin = static_cast<float>(d[9]);
  zmax = static_cast<float>(d[10]);
  znull = static_cast<float>(d[6]);
  ierr = 0;
}

void GridViewer::GetShapeLimits(float& xmin, float& xmax, float& ymin, float& ymax, int32_t& ierr) {
  overlay_file_limits(state_.ShapeFile, xmin, xmax, ymin, ymax, ierr);
}

void GridViewer::GetShapeLimitsD(double& xmin, double& xmax, double& ymin, double& ymax,
                                 int32_t& ierr) {
  overlay_file_limits(state_.ShapeFile, xmin, xmax, ymin, ymax, ierr);
}

void GridViewer::GetDXFLimits(float& xmin, float& xmax, float& ymin, float& ymax, int32_t& ierr) {
  overlay_file_limits(state_.DxfFile, xmin, xmax, ymin, ymax, ierr);
}

qint32 GridViewer::ImageLimits(float& xmin, float& xmax, float& ymin, float& ymax) const {
  const DisplayLimits& w = state_.display_window;
  if (!window_valid(w[0], w[1], w[2], w[3])) return kFailed;
  xmin = static_cast<float>(w[0]);
  xmax = static_cast<float>(w[1]);
  ymin = static_cast<float>(w[2]);
  ymax = static_cast<float>(w[3]);
  return 0;
}

qint32 GridViewer::ImageLimitsD(double& xmin, double& xmax, double& ymin, double& ymax) const {
  const DisplayLimits& f = state_.full_view_window;
  if (!window_valid(f[0], f[1], f[2], f[3])) return kFailed;
  xmin = f[0];
  xmax = f[1];
  ymin = f[2];
  ymax = f[3];
  return 0;
}

void GridViewer::setImageLimits(float& xmin, float& xmax, float& ymin, float& ymax, qint32& ierr) {
  if (!window_valid(xmin, xmax, ymin, ymax)) {
    ierr = kFailed;
    return;
  }
  ierr = 0;
  state_.display_window = {xmin, xmax, ymin, ymax};
  fit_window_to_picture_aspect();
  const DisplayLimits& w = state_.display_window;
  if (w[1] - w[0] > 0)
    state_.zoom_scale = (state_.full_view_window[1] - state_.full_view_window[0]) / (w[1] - w[0]);
  repaint_picture();
}

void GridViewer::setImageLimitsD(double& xmin, double& xmax, double& ymin, double& ymax,
                                 qint32& ierr) {
  if (!window_valid(xmin, xmax, ymin, ymax)) {
    ierr = kFailed;
    return;
  }
  ierr = 0;
  std::vector<double> limits{xmin, xmax, ymin, ymax};
  set_picture_layout_using_grid_limits(limits);
  repaint_picture();
}

// ---- Viewer settings ----

qint32 GridViewer::ViewerSettingsD(enumViewerEvent&, qint16& Button, double& zoomScale,
                                   double& xGrid, double& yGrid, double& cpxmin, double& cpxmax,
                                   double& cpymin, double& cpymax) const {
  if (!(state_.zoom_scale > 0)) return kFailed;
  Button = 0;
  zoomScale = state_.zoom_scale;
  xGrid = state_.view_centre_x;
  yGrid = state_.view_centre_y;
  const DisplayLimits& w = state_.display_window;
  cpxmin = w[0];
  cpxmax = w[1];
  cpymin = w[2];
  cpymax = w[3];
  return 0;
}

qint32 GridViewer::ViewerSettings(enumViewerEvent& ViewerEvent, qint16& Button, float& zoomScale,
                                  float& xp, float& yp, float& cpxmin, float& cpxmax, float& cpymin,
                                  float& cpymax) const {
  double z = 0, x = 0, y = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  const qint32 result = ViewerSettingsD(ViewerEvent, Button, z, x, y, x0, x1, y0, y1);
  zoomScale = static_cast<float>(z);
  xp = static_cast<float>(x);
  yp = static_cast<float>(y);
  cpxmin = static_cast<float>(x0);
  cpxmax = static_cast<float>(x1);
  cpymin = static_cast<float>(y0);
  cpymax = static_cast<float>(y1);
  return result;
}

void GridViewer::setViewerSettingsD(enumViewerEvent& ViewerEvent, qint16& Button, double& zoomScale,
                                    double& xGrid, double& yGrid, double& cpxmin, double& cpxmax,
                                    double& cpymin, double& cpymax, qint32& value) {
  if (!(state_.units_per_pixel > 0)) return;
  apply_viewer_settings(ViewerEvent, Button, zoomScale, xGrid, yGrid,
                        {cpxmin, cpxmax, cpymin, cpymax}, value);
}

void GridViewer::setViewerSettings(enumViewerEvent& ViewerEvent, qint16& Button, float& zoomScale,
                                   float& xp, float& yp, float& cpxmin, float& cpxmax,
                                   float& cpymin, float& cpymax, qint32& value) {
  if (!(state_.units_per_pixel > 0)) return;
  apply_viewer_settings(ViewerEvent, Button, zoomScale, xp, yp, {cpxmin, cpxmax, cpymin, cpymax},
                        value);
}

void GridViewer::apply_viewer_settings(enumViewerEvent event, qint16 button, double zoom, double x,
                                       double y, const DisplayLimits& window, qint32& ierr) {
  if (!(zoom > 0)) {
    ierr = kFailed;
    return;
  }
  ierr = 0;
  // A replay that arrives inside another action leaves that action's flag to it.
  const bool busy_before = state_.action_in_progress;
  const bool done =
      kestrine::debuglog::ignore_failure("a replayed action that fails ends where it stopped", [&] {
        if (event == MouseDblClick) {
          state_.zoom_scale = zoom;
          state_.view_centre_x = x;
          state_.view_centre_y = y;
          state_.display_window = window;
          fit_window_to_picture_aspect();
        }
        const double upp = state_.units_per_pixel;
        if (!(upp > 0)) {
          ierr = kFailed;
          return;
        }
        if (event == ToolbarClick) {
          set_cursor_mode(false, button);
          return;
        }
        const DisplayLimits& w = state_.display_window;
        const int32_t px = kestrine::base::round_half_even_to_int32((x - w[0]) / upp);
        const int32_t py =
            kestrine::base::round_half_even_to_int32(state_.picture_height_px - (y - w[2]) / upp);
        switch (event) {
          case MouseMove:
            cursor_mouse_move(false, button, px, py);
            break;
          case MouseDown:
            cursor_mouse_down(false, button, px, py);
            break;
          case MouseUp:
            cursor_mouse_up(false, button, px, py);
            break;
          case MouseScroll:
            zoom_by_wheel_step(false, kestrine::base::round_half_even_to_int32(window[0]), px, py);
            break;
          case MouseZoomChange:
            set_zoom_window(zoom, x, y);
            break;
          case MouseDblClick:
            repaint_picture();
            break;
          default:
            break;
        }
      });
  if (!done) ierr = kFailed;
  if (!busy_before || !done) state_.action_in_progress = false;
}

// ---- Coordinate display transform ----

void GridViewer::DefineCoordDisplayTransform(float& x1s, float& y1s, float& s1s, float& t1s,
                                             float& x2s, float& y2s, float& s2s, float& t2s,
                                             int32_t& ierr) {
  double x1 = x1s, y1 = y1s, s1 = s1s, t1 = t1s, x2 = x2s, y2 = y2s, s2 = s2s, t2 = t2s;
  DefineCoordDisplayTransformD(x1, y1, s1, t1, x2, y2, s2, t2, ierr);
}

void GridViewer::DefineCoordDisplayTransformD(double& x1, double& y1, double& s1, double& t1,
                                              double& x2, double& y2, double& s2, double& t2,
                                              int32_t& ierr) {
  std::vector<std::string> messages;
  ierr = define_coord_display_transform(state_.coord_display_transform, x1, y1, s1, t1, x2, y2, s2,
                                        t2, messages);
  for (const std::string& m : messages) kestrine::prompt::message_box(m);
}

void GridViewer::TransformCoordPoint(int32_t& iDir, float& xval, float& yval) {
  double x = xval, y = yval;
  transform_coord_point(state_.coord_display_transform, iDir, x, y);
  xval = static_cast<float>(x);
  yval = static_cast<float>(y);
}

void GridViewer::TransformCoordPointD(int32_t& iDir, double& xval, double& yval) {
  transform_coord_point(state_.coord_display_transform, iDir, xval, yval);
}

}  // namespace qelgrid::viewer
