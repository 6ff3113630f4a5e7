// The controls of the viewer's panels that lie over its picture: the histogram panel
// (Frame_histogram). Made once with the control; the control's handlers read and write
// them, and tests find them by these names.
#pragma once

class QFrame;
class QLineEdit;

namespace qelgrid::viewer {

struct HistogramPanel {
  // The row of buttons and boxes below the graph.
  QFrame* Frame_histo_left = nullptr;
  QLineEdit* Text_grid_minimum = nullptr;
  QLineEdit* Text_grid_maximum = nullptr;
  QLineEdit* Text_num_bins = nullptr;
};

struct ViewerPanels {
  HistogramPanel histogram;
};

// Makes the histogram panel's controls in Frame_histogram, below its graph.
void build_histogram_panel(HistogramPanel& panel, QFrame* frame);

}  // namespace qelgrid::viewer
