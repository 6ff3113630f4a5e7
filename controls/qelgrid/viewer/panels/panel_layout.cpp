#include "qelgrid/viewer/panels/panel_layout.h"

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
  out.details_form = centred_details_form(w, h, in.details_form_width, in.details_form_height);
  const int32_t status_top = h - in.status_bar_height;
  out.colour_table = {in.toolbar_width + 70, status_top - 610, w - 510, in.colour_table_height};
  out.colour_table_done_left = out.colour_table.width - 1080;
  out.profile = {picture.left, picture.height - in.profile_graph_height, w - in.toolbar_width,
                 in.profile_graph_height};
  const HistogramPanelLayout histogram =
      histogram_panel_layout(w, h, in.status_bar_height, in.histogram_width, in.histogram_height);
  out.histogram = histogram.frame;
  out.histogram_graph = histogram.graph;
  out.histogram_controls_top = histogram.controls_top;
  return out;
}

TwipRect centred_details_form(int32_t w, int32_t h, int32_t fw, int32_t fh) {
  if (w > fw && h > fh) return {(w - fw) / 2, (h - fh) / 2, fw, fh};
  return {w > fw ? (w - fw) / 2 : 0, 0, fw, fh};
}

HistogramPanelLayout histogram_panel_layout(int32_t w, int32_t h, int32_t status_bar_height,
                                            int32_t frame_width, int32_t frame_height) {
  HistogramPanelLayout out;
  if (w > kHistogramMinWidth && h > kHistogramMinHeight) {
    out.frame = {0, 0, w, h - status_bar_height - 30};
    out.graph = TwipRect{144, 180, out.frame.width - 360, out.frame.height - 1480};
    out.controls_top = out.graph->height + 180;
  } else {
    out.frame = {0, 0, frame_width, frame_height};
  }
  return out;
}

}  // namespace qelgrid::viewer
