// The graphics stream: its byte layout read by a reader of the test's own, the round
// trip, broken bytes, and the replay onto an image at the screen's size and turned.
#include "engine_test_support.h"
#include "qelplot/graphics_stream.h"
#include "widget_test_support.h"

#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace qel;
using qel::testing::rows_array;
using qel::testing::ShownGrapher;

namespace {

// Walks the elements the way a host's reader would; -1 when the bytes end early.
struct ParsedElement {
  qint32 type = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  qint32 line_colour = 0, line_width = 0;
  QByteArray text;
  std::vector<std::vector<std::pair<qint32, qint32>>> dims;  // per array: (count, lbound)
  std::size_t size = 0;
};

std::vector<ParsedElement> parse(const QByteArray& b, int elements, std::size_t* end = nullptr) {
  std::vector<ParsedElement> out;
  std::size_t at = 0;
  const auto* p = reinterpret_cast<const uchar*>(b.constData());
  auto i32 = [&](std::size_t o) { return qFromLittleEndian<qint32>(p + o); };
  auto f64 = [&](std::size_t o) { return qFromLittleEndian<double>(p + o); };
  for (int k = 0; k < elements; ++k) {
    ParsedElement e;
    const std::size_t start = at;
    e.type = i32(at);
    e.x1 = f64(at + 4);
    e.y1 = f64(at + 12);
    e.x2 = f64(at + 20);
    e.y2 = f64(at + 28);
    e.line_colour = i32(at + 36);
    e.line_width = i32(at + 48);
    at += 4 + 32 + 20 + 8;
    const quint16 n = qFromLittleEndian<quint16>(p + at);
    e.text = b.mid(static_cast<qsizetype>(at + 2), n);
    at += 2 + n + 4;  // text, then num_corn
    for (int a = 0; a < 3; ++a) {
      const quint16 d = qFromLittleEndian<quint16>(p + at);
      at += 2;
      std::vector<std::pair<qint32, qint32>> dims;
      std::size_t total = d ? 1 : 0;
      for (int j = 0; j < d; ++j) {
        dims.emplace_back(i32(at), i32(at + 4));
        total *= static_cast<std::size_t>(i32(at));
        at += 8;
      }
      at += 8 * total;
      e.dims.push_back(dims);
    }
    e.size = at - start;
    out.push_back(e);
  }
  if (end) *end = at;
  return out;
}

GraphicsList one_of_each() {
  GraphicsList l;
  GraphicsItemArgs a;
  a.type = kItemLine;
  a.x1 = 1.5;
  a.y1 = 2;
  a.x2 = 3;
  a.y2 = 4;
  a.colour = 0x123456;
  a.width = 3;
  record_graphics_item(l, a);
  GraphicsItemArgs t;
  t.type = kItemText;
  t.text = QString::fromUtf8("d\xC3\xA9");  // "dé": two bytes in the code page
  record_graphics_item(l, t);
  return l;
}

}  // namespace

TEST(GraphStreamBytes, LayoutOfTheElements) {
  const GraphicsList l = one_of_each();
  const QByteArray b = graphics_to_bytes(l);
  ASSERT_EQ(l.capacity, 256);
  // Elements 0..256 of 76 bytes, the text's two bytes extra, one closing zero byte.
  EXPECT_EQ(b.size(), 257 * 76 + 2 + 1);
  EXPECT_EQ(b.back(), '\0');
  std::size_t end = 0;
  const auto e = parse(b, 257, &end);
  EXPECT_EQ(end, static_cast<std::size_t>(b.size()) - 1);
  EXPECT_EQ(e[0].size, 76u);
  EXPECT_EQ(e[1].type, kItemLine);
  EXPECT_EQ(e[1].x1, 1.5);
  EXPECT_EQ(e[1].y2, 4);
  EXPECT_EQ(e[1].line_colour, 0x123456);
  EXPECT_EQ(e[1].line_width, 3);
  EXPECT_EQ(e[2].type, kItemText);
  EXPECT_EQ(e[2].text, QByteArray("d\xE9"));
  EXPECT_EQ(e[3].type, 0);
}

TEST(GraphStreamBytes, PolygonArraysAndTheRoundTrip) {
  GraphicsList l;
  Qel_graphItem& it = l.items[1];
  l.count = 1;
  l.capacity = 256;
  it.type = kItemPolygon;
  it.poly.num_corn = 3;
  it.poly.corner_count = 3;
  it.poly.xpoly = {0, 1, 2, 3};
  it.poly.ypoly = {0, 4, 5, 6};
  it.poly.pol_cof.assign(5 * 4, 0.5);
  const QByteArray b = graphics_to_bytes(l);
  const auto e = parse(b, 2);
  ASSERT_EQ(e[1].dims.size(), 3u);
  EXPECT_EQ(e[1].dims[0], (std::vector<std::pair<qint32, qint32>>{{3, 1}}));
  EXPECT_EQ(e[1].dims[2], (std::vector<std::pair<qint32, qint32>>{{5, 1}, {4, 1}}));
  EXPECT_EQ(e[1].size, 76u + 3 * 8 * 2 + 8 * 2 + 20 * 8 + 16);

  GraphicsList back;
  ASSERT_TRUE(graphics_from_bytes(b, 1, back));
  EXPECT_EQ(back.count, 1);
  EXPECT_EQ(back.items[1].poly.xpoly, it.poly.xpoly);
  EXPECT_EQ(back.items[1].poly.ypoly, it.poly.ypoly);
  EXPECT_EQ(back.items[1].poly.pol_cof, it.poly.pol_cof);
  EXPECT_EQ(back.items[1].poly.corner_count, 3);

  GraphicsList texts;
  ASSERT_TRUE(graphics_from_bytes(graphics_to_bytes(one_of_each()), 2, texts));
  EXPECT_EQ(texts.items[2].chstr, QString::fromUtf8("d\xC3\xA9"));
  EXPECT_EQ(texts.items[1].lineWidth, 3);
}

TEST(GraphStreamBytes, BrokenBytesAreRefused) {
  const QByteArray good = graphics_to_bytes(one_of_each());
  QByteArray huge_text = good;
  qToLittleEndian<quint16>(0xFFFF, huge_text.data() + 76 * 2 + 64);  // element 2's length
  QByteArray huge_array = graphics_to_bytes(GraphicsList{});
  // Element 0's xpoly: one dimension of 2^30 elements that the bytes do not hold.
  const char dims[] = {1, 0, 0, 0, 0, 0x40, 1, 0, 0, 0};
  huge_array.replace(70, 2, QByteArray(dims, sizeof dims));
  QByteArray many_dims = graphics_to_bytes(GraphicsList{});
  qToLittleEndian<quint16>(7, many_dims.data() + 70);
  struct Case {
    const char* what;
    QByteArray bytes;
    int count;
  };
  const Case cases[] = {{"cut short", good.left(200), 2},
                        {"more items than bytes", good, 400},
                        {"text longer than the rest", huge_text, 2},
                        {"array larger than the rest", huge_array, 0},
                        {"too many dimensions", many_dims, 0},
                        {"negative count", good, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicsList l = one_of_each();
    EXPECT_FALSE(graphics_from_bytes(c.bytes, c.count, l));
    EXPECT_EQ(l.count, 2);  // untouched
  }
}

TEST(GraphStreamWidget, StreamOfARenderAndItsCount) {
  ShownGrapher s;
  s.g->RegisterData(rows_array({{0, 1, 5, 9}, {-2, 1, 5, 2}}));
  s.g->DisplayChart();
  const QImage shown = s.g->screen_image();
  int n = 0;
  const QVariant v = s.g->GraphicsStream(n);
  ASSERT_EQ(v.typeId(), QMetaType::QByteArray);
  const auto e = parse(v.toByteArray(), n + 1);
  // Clip to the frame, clip to the plot area, then the two lines of the series.
  ASSERT_EQ(n, 4);
  EXPECT_EQ(e[1].type, kItemClip);
  EXPECT_EQ(e[2].type, kItemClip);
  EXPECT_EQ(e[3].type, kItemLine);
  EXPECT_EQ(e[4].type, kItemLine);
  EXPECT_FALSE(s.g->engine().stream_recording());
  EXPECT_EQ(s.g->engine().stream_graphics().count, 0);
  // The shown chart and the last rendering are unchanged by the recording.
  s.g->RefreshGraph(1);
  EXPECT_EQ(s.g->screen_image(), shown);
}

TEST(GraphStreamWidget, ReplayOntoAnImageReproducesTheScreen) {
  ShownGrapher s;
  s.g->RegisterData(rows_array({{0, 1, 5, 9}, {-2, 1, 5, 2}, {-3, 8, 2, 6}}));
  s.g->SetSeriesOptions(1, 2, 0xFF0000, {}, 4);
  s.g->DisplayChart();
  int n = 0;
  const QVariant v = s.g->GraphicsStream(n);
  QImage image(s.g->screen_image().size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  int ierr = 0;
  {
    QPainter p(&image);
    s.g->DrawGraphicsStream(&p, n, v, false, 4500, 3000, 1, 0, image.height() - 1, ierr);
  }
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
            s.g->screen_image().convertToFormat(QImage::Format_RGB32));

  // Turned: a page of devYsize x devXsize, the picture rotated by a quarter turn.
  QImage turned(image.height(), image.width(), QImage::Format_RGB32);
  turned.fill(Qt::white);
  {
    QPainter p(&turned);
    s.g->DrawGraphicsStream(&p, n, v, true, 4500, 3000, 1, 0, turned.height() - 1, ierr);
  }
  EXPECT_EQ(ierr, 0);
  int dark = 0, matched = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
      ++dark;
      // (x, y) goes to (y + 1, width - 1 - x) on the turned page, give or take a pixel.
      bool hit = false;
      for (int dy = -1; dy <= 1 && !hit; ++dy)
        for (int dx = -1; dx <= 1 && !hit; ++dx) {
          const QPoint q(y + 1 + dx, image.width() - 1 - x + dy);
          hit = turned.rect().contains(q) && turned.pixel(q) != qRgb(255, 255, 255);
        }
      matched += hit ? 1 : 0;
    }
  ASSERT_GT(dark, 100);
  EXPECT_GT(matched, dark * 95 / 100);
}

TEST(GraphStreamWidget, BadReplayArgumentsGiveMinusOne) {
  ShownGrapher s;
  s.g->RegisterData(rows_array({{0, 1, 9}, {-2, 1, 2}}));
  s.g->DisplayChart();
  int n = 0;
  const QVariant v = s.g->GraphicsStream(n);
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  struct Case {
    const char* what;
    QPainter* device;
    int count;
    QVariant stream;
  };
  const Case cases[] = {{"no device", nullptr, n, v},
                        {"a text instead of bytes", &p, n, QVariant(QStringLiteral("abc"))},
                        {"no items", &p, 0, v},
                        {"broken bytes", &p, n, QVariant(v.toByteArray().left(50))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ierr = 0;
    s.g->DrawGraphicsStream(c.device, c.count, c.stream, false, 4500, 3000, 1, 0, 9, ierr);
    EXPECT_EQ(ierr, -1);
  }
  p.end();
  QImage blank(10, 10, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_EQ(image, blank);
}
