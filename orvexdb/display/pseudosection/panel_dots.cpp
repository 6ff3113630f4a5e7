#include "display/pseudosection/panel_dots.h"

#include "util/series_colours.h"

#include "base/background_work.h"

#include <QColor>
#include <QPaintDevice>
#include <QPen>

#include <algorithm>
#include <bit>
#include <cmath>

namespace orvex::display {

namespace {

// Where a round pen of two pixels or more paints: the pixels whose centres lie inside
// its disc, as the painter approximates it. The approximation stays within 0.02 of a
// pixel outside the disc (the curves of the disc, and the 1/64 of a pixel the painter
// rounds to) and within 0.27 inside it (the flattening of those curves into lines), so a
// dot may paint no pixel farther than kOuter beyond its half width, and paints for
// certain every pixel nearer than kInner within it. The painter's one-pixel pens (widths
// 0 and 1) paint a pixel beside the centre: they may paint within 1.5 of it, and are
// not relied on to paint any.
constexpr double kOuter = 0.1;
constexpr double kInner = 0.3;
constexpr double kThinOuter = 1.5;

// The pixels about a dot's centre that hold every pixel it may paint.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
};

double half_width(int32_t pen_width) { return pen_width > 0 ? pen_width / 2.0 : 0.5; }

PixelBox reach_box(const PanelDot& d, int width, int height) {
  const double r = half_width(d.pen_width) + 3;
  const double lo_x = std::floor(d.x - r), hi_x = std::ceil(d.x + r);
  const double lo_y = std::floor(d.y - r), hi_y = std::ceil(d.y + r);
  PixelBox b;
  if (hi_x < 0 || hi_y < 0 || lo_x > width - 1 || lo_y > height - 1) return b;
  b.x0 = static_cast<int>(std::max(lo_x, 0.0));
  b.y0 = static_cast<int>(std::max(lo_y, 0.0));
  b.x1 = static_cast<int>(std::min(hi_x, static_cast<double>(width - 1)));
  b.y1 = static_cast<int>(std::min(hi_y, static_cast<double>(height - 1)));
  return b;
}

// The pixels of row `y` of the box whose centres lie within `radius` of a centre at `cx`
// and `dy` above or below the row's centres: false where there are none.
bool row_span(double cx, double dy, double radius, const PixelBox& b, int& x0, int& x1) {
  const double h2 = radius * radius - dy * dy;
  if (h2 < 0) return false;
  const double h = std::sqrt(h2);
  // Pixel x's centre x + 0.5 lies within [cx - h, cx + h].
  x0 = static_cast<int>(std::max(std::ceil(cx - h - 0.5), static_cast<double>(b.x0)));
  x1 = static_cast<int>(std::min(std::floor(cx + h - 0.5), static_cast<double>(b.x1)));
  return x0 <= x1;
}

// The rows of the box that may hold pixel centres within `radius` of a centre at `cy`, with
// a row to spare at each end: row_span still decides each row, so rounding here cannot
// drop one.
void rows_within(double cy, double radius, const PixelBox& b, int& y0, int& y1) {
  y0 = b.y0, y1 = b.y1;
  const double lo = std::floor(cy - radius - 0.5) - 1, hi = std::ceil(cy + radius - 0.5) + 1;
  if (lo > y0) y0 = static_cast<int>(std::min(lo, static_cast<double>(b.y1 + 1)));
  if (hi < y1) y1 = static_cast<int>(std::max(hi, static_cast<double>(b.y0 - 1)));
}

}  // namespace

std::vector<char> panel_dots_showing(const std::vector<PanelDot>& dots, QSize size) {
  std::vector<char> showing(dots.size(), 1);
  const int width = size.width(), height = size.height();
  if (width <= 0 || height <= 0) return showing;
  // The pixels that dots after the one looked at paint for certain, walking back from
  // the last: the last dot to paint a pixel is never left out, so each pixel ends as
  // drawn in full.
  std::vector<char> painted(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const auto at = [&](int x, int y) -> char& {
    return painted[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  };
  for (size_t k = dots.size(); k-- > 0;) {
    const PanelDot& d = dots[k];
    // A position the box cannot hold is drawn as it stands, and covers nothing.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) continue;
    const PixelBox b = reach_box(d, width, height);
    // The pixels it may paint: those whose centres lie within its reach of its centre
    // (or of the end of its 1/63-pixel stroke).
    const double reach =
        half_width(d.pen_width) + (d.pen_width <= 1 ? kThinOuter : kOuter) + 1.0 / 32;
    bool hidden = true;
    int y0 = 0, y1 = -1;
    rows_within(d.y, reach, b, y0, y1);
    for (int y = y0; hidden && y <= y1; ++y) {
      int x0 = 0, x1 = -1;
      if (!row_span(d.x + 1.0 / 126, y + 0.5 - d.y, reach, b, x0, x1)) continue;
      const char* row = &at(0, y);
      hidden = std::find(row + x0, row + x1 + 1, 0) == row + x1 + 1;
    }
    if (hidden) {
      showing[k] = 0;
      continue;
    }
    const double sure = half_width(d.pen_width) - kInner;
    if (d.pen_width <= 1 || sure <= 0) continue;
    rows_within(d.y, sure, b, y0, y1);
    for (int y = y0; y <= y1; ++y) {
      int x0 = 0, x1 = -1;
      if (row_span(d.x, y + 0.5 - d.y, sure, b, x0, x1)) std::fill(&at(x0, y), &at(x1, y) + 1, 1);
    }
  }
  return showing;
}

void draw_panel_dots(QPainter& painter, const std::vector<PanelDot>& dots) {
  // Only aliased opaque painting straight onto the picture's own pixels (not scaled to the
  // device's) paints a pixel over whole.
  QPaintDevice* device = painter.device();
  const bool overpaint = device && device->devicePixelRatio() == 1.0 &&
                         !painter.testRenderHint(QPainter::Antialiasing) &&
                         painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                         painter.opacity() == 1.0 && painter.transform().isIdentity() &&
                         !painter.hasClipping();
  const std::vector<char> showing =
      overpaint ? panel_dots_showing(dots, QSize(device->width(), device->height()))
                : std::vector<char>(dots.size(), 1);
  // One pen serves every dot: it is set afresh only where a dot's colour or width
  // differs from the dot drawn before it, the same pen either way.
  QPen pen;
  pen.setCapStyle(Qt::RoundCap);
  bool pen_set = false;
  int32_t pen_colour = 0, pen_width = 0;
  for (size_t k = 0; k < dots.size(); ++k) {
    if (!showing[k]) continue;
    const PanelDot& d = dots[k];
    if (!pen_set || d.colour != pen_colour || d.pen_width != pen_width) {
      pen.setColor(QColor(util::red_of_colour(d.colour), util::green_of_colour(d.colour),
                          util::blue_of_colour(d.colour)));
      pen.setWidth(d.pen_width);
      painter.setPen(pen);
      pen_set = true;
      pen_colour = d.colour;
      pen_width = d.pen_width;
    }
    painter.drawPoint(QPointF(d.x, d.y));
  }
}

void PanelDotCoverage::number_pixels(QSize size, const std::vector<PanelDot>& numbered) {
  const int width = size.width(), height = size.height();
  last_dot_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Rows y0 to y1 (exclusive) of the dots drawn onto a picture of their own.
  const auto draw_rows = [&](int y0, int y1, const std::vector<PanelDot>& dots) {
    QImage numbers(size, QImage::Format_RGB32);
    numbers.fill(0u);
    {
      QPainter painter(&numbers);
      painter.setRenderHint(QPainter::Antialiasing, false);
      draw_panel_dots(painter, dots);
    }
    for (int y = y0; y < y1; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(numbers.constScanLine(y));
      uint32_t* last = &last_dot_[static_cast<size_t>(y) * static_cast<size_t>(width)];
      for (int x = 0; x < width; ++x) last[x] = line[x] & 0xFFFFFFu;
    }
  };
  const size_t bands = std::min({kestrine::base::parallel_parts(4),
                                 numbered.size() / std::max<size_t>(1, least_dots_per_band_),
                                 static_cast<size_t>(std::max(0, height))});
  if (bands < 2) {
    draw_rows(0, height, numbered);
    return;
  }
  // Each band of rows is drawn on a thread of its own from every dot that may paint a
  // pixel of it, in their order: each of its pixels ends in the colour of the last dot to
  // paint it, as in the one drawing. A dot no box holds is drawn in every band, as it
  // stands; one whose box lies wholly outside the picture paints none.
  const int rows = (height + static_cast<int>(bands) - 1) / static_cast<int>(bands);
  std::vector<std::vector<PanelDot>> dots(bands);
  for (const PanelDot& d : numbered) {
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) {
      for (auto& band : dots) band.push_back(d);
      continue;
    }
    const PixelBox b = reach_box(d, width, height);
    if (b.x1 < b.x0) continue;
    for (int k = b.y0 / rows; k <= b.y1 / rows; ++k) dots[static_cast<size_t>(k)].push_back(d);
  }
  kestrine::base::run_in_parallel(bands, [&](size_t k) {
    const int y0 = static_cast<int>(k) * rows;
    draw_rows(y0, std::min(height, y0 + rows), dots[k]);
  });
}

bool PanelDotCoverage::same_drawing(QSize size, const std::vector<PanelDot>& dots) const {
  if (size != size_ || dots.size() != dots_.size()) return false;
  // Bit for bit: a place the painter would round alike is still a place of its own.
  const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  for (size_t k = 0; k < dots.size(); ++k) {
    const PanelDot &a = dots[k], &b = dots_[k];
    if (bits(a.x) != bits(b.x) || bits(a.y) != bits(b.y) || a.pen_width != b.pen_width)
      return false;
  }
  return true;
}

void PanelDotCoverage::clear() {
  size_ = QSize();
  dots_.clear();
  last_dot_.clear();
  last_dot_.shrink_to_fit();
}

void PanelDotCoverage::draw(QImage& image, const std::vector<PanelDot>& dots) {
  // A dot's colour is written as the painter writes it only into 32-bit pixels, the pixels
  // are the dots' own only where the painter does not scale them, and the dots' numbers
  // must fit the 24 bits of a colour.
  if (image.format() != QImage::Format_RGB32 || image.isNull() || image.devicePixelRatio() != 1.0 ||
      dots.size() >= 0xFFFFFF) {
    clear();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw_panel_dots(painter, dots);
    return;
  }
  const QSize size = image.size();
  const auto width = static_cast<size_t>(size.width());
  const auto height = static_cast<size_t>(size.height());
  if (!same_drawing(size, dots)) {
    // The dots drawn as they are, each in the colour whose pixel holds its number.
    std::vector<PanelDot> numbered = dots;
    for (size_t k = 0; k < numbered.size(); ++k) {
      const auto n = static_cast<int32_t>(k + 1);
      numbered[k].colour = ((n >> 16) & 255) | (n & 0xFF00) | ((n & 255) << 16);
    }
    number_pixels(size, numbered);
    size_ = size;
    dots_ = dots;
  }
  std::vector<uint32_t> pixels(dots.size());
  for (size_t k = 0; k < dots.size(); ++k) {
    const int32_t c = dots[k].colour;
    pixels[k] =
        QColor(util::red_of_colour(c), util::green_of_colour(c), util::blue_of_colour(c)).rgba();
  }
  for (size_t y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(static_cast<int>(y)));
    const uint32_t* last = &last_dot_[y * width];
    for (size_t x = 0; x < width; ++x)
      if (last[x] != 0) line[x] = pixels[last[x] - 1];
  }
}

PanelDotCoverage& pseudosection_dot_coverage() {
  static PanelDotCoverage coverage;
  return coverage;
}

}  // namespace orvex::display
