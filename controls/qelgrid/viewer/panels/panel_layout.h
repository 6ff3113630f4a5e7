// Where the viewer's panels go for a control size, all in twips: the tool bar sits at the
// left edge and the status bar at the bottom edge.
#pragma once

#include <cstdint>
#include <optional>

namespace qelgrid::viewer {

struct TwipRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipRect&) const = default;
};

struct PanelLayoutInput {
  int32_t control_width = 0, control_height = 0;
  int32_t toolbar_width = 0, toolbar_height = 0;
  int32_t status_bar_height = 0;
  int32_t progress_bar_height = 0;
  int32_t details_form_width = 0, details_form_height = 0;
  int32_t colour_table_height = 0;
  int32_t profile_graph_height = 0;
  int32_t histogram_width = 0, histogram_height = 0;
  // Where the picture is now, kept when the control is too small for it.
  TwipRect picture;
};

struct PanelLayout {
  // Set when the picture moves.
  std::optional<TwipRect> picture;
  TwipRect progress_bar;
  TwipRect details;
  TwipRect details_form;
  TwipRect colour_table;
  int32_t colour_table_done_left = 0;
  TwipRect profile;  // Graph_profile and Picture_profile
  TwipRect histogram;
  // Set only when the control is large enough for the histogram frame to be sized.
  std::optional<TwipRect> histogram_graph;
  std::optional<int32_t> histogram_controls_top;
};

PanelLayout layout_viewer_panels(const PanelLayoutInput& in);

// The inner frame of the details panel, centred in a control of w x h where it fits: both
// ways when it fits both ways, across only (at the top) when it fits only across, else at
// the top left.
TwipRect centred_details_form(int32_t w, int32_t h, int32_t form_width, int32_t form_height);

// The histogram panel in a control of w x h: above 5000 x 3500 the frame fills the control
// above the status bar (less 30) and the graph and the control row are placed in it;
// otherwise the frame keeps its size at the top left and nothing else is placed.
struct HistogramPanelLayout {
  TwipRect frame;
  std::optional<TwipRect> graph;
  std::optional<int32_t> controls_top;
};
HistogramPanelLayout histogram_panel_layout(int32_t w, int32_t h, int32_t status_bar_height,
                                            int32_t frame_width, int32_t frame_height);

}  // namespace qelgrid::viewer
