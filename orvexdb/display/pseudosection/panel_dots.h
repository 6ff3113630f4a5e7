// The dots of a pseudosection picture, drawn in order with round pens. A node of many
// readings puts many dots on each pixel, and each aliased dot paints its pixels over
// whatever lay there: a dot whose every pixel later dots paint over for certain cannot
// show, and is left out. The picture is the same pixel for pixel; only the strokes of
// the hidden dots are saved.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

#include <cstdint>
#include <vector>

namespace orvex::display {

struct PanelDot {
  float x = 0, y = 0;     // centre, in pixels
  int32_t pen_width = 0;  // the round pen's width (0 is the painter's one-pixel pen)
  int32_t colour = 0;     // red in the low byte
};

// For each dot of a picture of `size` pixels, drawn aliased and opaque in the order
// given: false where every pixel it could paint is painted for certain by later dots
// (or it lies wholly outside the picture), so that leaving it out changes no pixel.
std::vector<char> panel_dots_showing(const std::vector<PanelDot>& dots, QSize size);

// Draws the dots in order, each a point set with a round pen of its width and colour.
// Where the painter draws aliased into a picture, the dots that cannot show are left
// out; with antialiasing each dot is drawn.
void draw_panel_dots(QPainter& painter, const std::vector<PanelDot>& dots);

// The pixel each dot of the last drawing painted last, for the pictures that draw the same
// dots in other colours: the panels of one pseudosection put their cells at the same places
// with the same widths, and aliased opaque dots leave each pixel in the colour of the last
// dot to paint it, whatever the colours. A drawing whose picture size and dots' places,
// widths and order are those of the last one is made from it, without drawing a dot.
// Many dots are drawn in bands of rows in parallel, each band of at least
// `least_dots_per_band` dots.
class PanelDotCoverage {
 public:
  explicit PanelDotCoverage(size_t least_dots_per_band = 20000)
      : least_dots_per_band_(least_dots_per_band) {}
  // Draws the dots onto `image` as draw_panel_dots does with a fresh aliased painter.
  void draw(QImage& image, const std::vector<PanelDot>& dots);
  // Forgets the last drawing.
  void clear();

 private:
  bool same_drawing(QSize size, const std::vector<PanelDot>& dots) const;
  // last_dot_ of the dots, each drawn in the colour that holds its number.
  void number_pixels(QSize size, const std::vector<PanelDot>& numbered);
  size_t least_dots_per_band_;
  QSize size_;
  std::vector<PanelDot> dots_;      // the last drawing's dots (their colours unused)
  std::vector<uint32_t> last_dot_;  // each pixel's last dot, counted from 1; 0 for none
};

// The one the pseudosection panels share.
PanelDotCoverage& pseudosection_dot_coverage();

}  // namespace orvex::display
