#include "qelgrid/viewer/panel_layout.h"

namespace qelgrid::viewer {

namespace {

// The histogram frame is sized only above this control size.
constexpr int32_t kHistogramMinWidth = 5000;
constexpr int32_t kHistogramMinHeight = 3500;

}  // namespace

PanelLayout layout_viewer_panels(const PanelLayoutInput& in) {
  const int32_t w = in.control_width, h = in.control_height;
  PanelLayout out;
  TwipRect picture = in.picture;
  if (w > in.details_form_width && in.status_bar_height + in.toolbar_height / 2 < h) {
    picture = {in.toolbar_width, 0, w - in.toolbar_width, h - in.status_bar_height};
    out.picture = picture;
  }
  out.progress_bar = {0, h - in.progress_bar_height, w, in.progress_bar_height};
  out.details = {0, 0, w, h};
  const int32_t fw = in.details_form_width, fh = in.details_form_height;
  if (w > fw && h > fh)
    out.details_form = {(w - fw) / 2, (h - fh) / 2, fw, fh};
  else
    out.details_form = {w > fw ? (w - fw) / 2 : 0, 0, fw, fh};
  const int32_t status_top = h - in.status_bar_height;
  out.colour_table = {in.toolbar_width + 70, status_top - 610, w - 510, in.colour_table_height};
  out.colour_table_done_left = out.colour_table.width - 1080;
  out.profile = {picture.left, picture.height - in.profile_graph_height, w - in.toolbar_width,
                 in.profile_graph_height};
  if (w > kHistogramMinWidth && h > kHistogramMinHeight) {
    out.histogram = {0, 0, w, h - in.status_bar_height - 30};
    out.histogram_graph =
        TwipRect{144, 180, out.histogram.width - 360, out.histogram.height - 1480};
    out.histogram_controls_top = out.histogram_graph->height + 180;
  } else {
    out.histogram = {0, 0, in.histogram_width, in.histogram_height};
  }
  return out;
}

}  // namespace qelgrid::viewer
