// The pseudosection's dots drawn with the hidden ones left out give the picture that
// every dot drawn gives, pixel for pixel: dense and sparse dots at any fraction of a
// pixel, every pen width the panel uses, dots over the picture's edges, both render hints.
#include "display/pseudosection/panel_dots.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPen>

#include <algorithm>
#include <random>
#include <vector>

namespace orvex::display {
namespace {

// Each dot drawn as the panel drew it before any was left out.
void draw_every_dot(QPainter& painter, const std::vector<PanelDot>& dots) {
  for (const PanelDot& d : dots) {
    QPen pen(QColor(d.colour & 255, (d.colour >> 8) & 255, (d.colour >> 16) & 255));
    pen.setWidth(d.pen_width);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawPoint(QPointF(d.x, d.y));
  }
}

QImage picture(QSize size, const std::vector<PanelDot>& dots, bool antialiased, bool every) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialiased);
  if (every)
    draw_every_dot(painter, dots);
  else
    draw_panel_dots(painter, dots);
  painter.end();
  return image;
}

struct DotCase {
  const char* name;
  int count;
  double spread_x, spread_y;  // the dots' positions, from a little outside the picture
  std::vector<int32_t> widths;
  bool mostly_hidden = false;         // and most of them are left out
  std::vector<int32_t> colours = {};  // the colours the dots take; any when empty
};

// A panel's cells as it draws them: a colour dot of the dot size (or twice it, with a
// black rim four wider), a black centre of 2 and the marker's two thirds.
std::vector<PanelDot> random_dots(const DotCase& c, std::mt19937& random) {
  std::uniform_real_distribution<float> x(-20.0f, static_cast<float>(c.spread_x) + 20.0f);
  std::uniform_real_distribution<float> y(-20.0f, static_cast<float>(c.spread_y) + 20.0f);
  std::uniform_int_distribution<int32_t> colour(0, 0xFFFFFF);
  std::uniform_int_distribution<size_t> width(0, c.widths.size() - 1);
  std::uniform_int_distribution<size_t> listed(0, std::max<size_t>(c.colours.size(), 1) - 1);
  std::vector<PanelDot> dots;
  for (int i = 0; i < c.count; ++i) {
    const float px = x(random), py = y(random);
    const int32_t w = c.widths[width(random)];
    if (w >= 20) dots.push_back({px, py, w + 4, 0});
    dots.push_back({px, py, w, c.colours.empty() ? colour(random) : c.colours[listed(random)]});
    dots.push_back({px, py, 2, 0});
  }
  return dots;
}

TEST(PanelDots, TheDotsLeftShowingPaintWhatEveryDotPaints) {
  const QSize size(331, 157);
  const std::vector<DotCase> cases = {
      {"dense, the panel's sizes", 20000, 331, 157, {10, 20, 7, 5}, true},
      {"dense in a strip, as a long line's cells lie", 30000, 331, 40, {10, 20}, true},
      {"sparse, hardly touching", 60, 331, 157, {10, 20}},
      {"every pen width from the painter's pixel to wide",
       8000,
       331,
       157,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 24, 31}},
      {"all about the edges and beyond them", 6000, 20, 157, {10, 20, 30}},
      // Runs of dots of one colour and width, which share the pen set for the first.
      {"few colours and widths, the black centre's pen among them",
       3000,
       331,
       157,
       {2, 10, 24},
       false,
       {0, 255, 65280}},
  };
  std::mt19937 random(207);
  for (const DotCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 3; ++round) {
      const std::vector<PanelDot> dots = random_dots(c, random);
      if (c.mostly_hidden) {
        const std::vector<char> showing = panel_dots_showing(dots, size);
        EXPECT_LT(std::count(showing.begin(), showing.end(), 1), std::ssize(dots) / 4);
      }
      for (const bool antialiased : {false, true}) {
        SCOPED_TRACE(antialiased ? "antialiased" : "aliased");
        EXPECT_EQ(picture(size, dots, antialiased, false), picture(size, dots, antialiased, true));
      }
    }
  }
}

TEST(PanelDots, OnlyDotsThatLaterDotsPaintOverAreLeftOut) {
  const QSize size(100, 60);
  // A dot under a wider one at the same centre is hidden; one beside it, or wider than
  // the dot over it, is not; one wholly outside the picture paints nothing.
  const std::vector<PanelDot> dots = {
      {30.3f, 30.7f, 10, 255},   {30.3f, 30.7f, 24, 0},         {70.0f, 30.0f, 24, 255},
      {70.0f, 30.0f, 10, 65280}, {50.0f, 10.0f, 2, 0},          {-40.0f, 30.0f, 10, 255},
      {50.0f, 90.0f, 20, 0},     {50.25f, 10.5f, 16, 16711680},
  };
  const std::vector<char> showing = panel_dots_showing(dots, size);
  EXPECT_EQ(showing, (std::vector<char>{0, 1, 1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(picture(size, dots, false, false), picture(size, dots, false, true));
  // A position that is no number is drawn as the painter draws it.
  EXPECT_EQ(panel_dots_showing({{NAN, 5, 10, 0}, {5, 5, 10, 0}}, size), (std::vector<char>{1, 1}));
}

// A picture with something under its dots, as a panel's grid image lies under them.
QImage background(QSize size, QImage::Format format, int seed) {
  QImage image(size, format);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 13 + seed) & 255, (x + y) & 255));
  return image;
}

// Every dot drawn with its own pen onto a copy of `under`.
QImage every_dot_over(const QImage& under, const std::vector<PanelDot>& dots) {
  QImage image = under.copy();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  draw_every_dot(painter, dots);
  painter.end();
  return image;
}

TEST(PanelDots, TheDotsOfAnotherColouringPaintWhatEveryDotPaints) {
  std::mt19937 random(2072);
  std::uniform_int_distribution<int32_t> colour(0, 0xFFFFFF);
  const auto recoloured = [&](std::vector<PanelDot> dots) {
    for (PanelDot& d : dots) d.colour = colour(random);
    return dots;
  };
  const DotCase dense{"dense", 6000, 331, 157, {10, 20, 7, 5, 0, 1, 2}, false};
  const std::vector<PanelDot> first = random_dots(dense, random);
  std::vector<PanelDot> moved = first;
  // The last dots, which later ones cannot hide.
  moved[moved.size() - 1].x += 1.5f;
  moved[moved.size() - 2].pen_width += 3;
  struct Step {
    const char* what;
    QSize size;
    QImage::Format format;
    std::vector<PanelDot> dots;
    double pixel_ratio = 1;
  };
  const QSize size(331, 157);
  const std::vector<Step> steps = {
      {"the first drawing", size, QImage::Format_RGB32, first},
      {"the same dots in other colours, over another picture", size, QImage::Format_RGB32,
       recoloured(first)},
      {"and again", size, QImage::Format_RGB32, recoloured(first)},
      {"a dot moved and one widened", size, QImage::Format_RGB32, recoloured(moved)},
      {"a picture of another size", QSize(300, 157), QImage::Format_RGB32, recoloured(moved)},
      {"the first dots again", size, QImage::Format_RGB32, recoloured(first)},
      {"a picture of other pixels", size, QImage::Format_ARGB32_Premultiplied, recoloured(first)},
      {"after it, the first dots", size, QImage::Format_RGB32, recoloured(first)},
      {"a picture of two pixels a unit", size, QImage::Format_RGB32, recoloured(first), 2},
      {"and of one again", size, QImage::Format_RGB32, recoloured(first)},
      {"no dots", size, QImage::Format_RGB32, {}},
  };
  // Drawn as one, and in bands of rows in parallel.
  for (const size_t per_band : {size_t{1} << 30, size_t{1}, size_t{2000}}) {
    SCOPED_TRACE(per_band);
    PanelDotCoverage coverage(per_band);
    int seed = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      QImage under = background(step.size, step.format, seed += 40);
      under.setDevicePixelRatio(step.pixel_ratio);
      QImage drawn = under.copy();
      coverage.draw(drawn, step.dots);
      EXPECT_EQ(drawn, every_dot_over(under, step.dots));
    }
  }
}

}  // namespace
}  // namespace orvex::display
