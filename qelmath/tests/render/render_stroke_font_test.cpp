#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "qelmath/qel_colour.h"

namespace {

// Positions in half units, since vectors may step half a unit across.
struct P {
  int x = 0, y = 0;
  bool operator<(const P& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const P& o) const { return x == o.x && y == o.y; }
};

struct Stroke {
  P start;
  std::vector<P> steps;
};

struct Glyph {
  size_t begin = 0, end = 0;  // bytes [begin, end)
  P pen;                      // where the glyph leaves the pen
  bool pen_up = true;
  std::vector<Stroke> runs;  // pen-down strokes
};

const std::array<P, 16> kDir{{{2, 0},
                              {2, 1},
                              {2, 2},
                              {1, 2},
                              {0, 2},
                              {-1, 2},
                              {-2, 2},
                              {-2, 1},
                              {-2, 0},
                              {-2, -1},
                              {-2, -2},
                              {-1, -2},
                              {0, -2},
                              {1, -2},
                              {2, -2},
                              {2, -1}}};

// Walks the table: a pen-up byte while the pen is already up starts the next glyph.
std::vector<Glyph> walk(const std::vector<uint8_t>& t, size_t& stop) {
  std::vector<Glyph> out;
  size_t i = 0;
  Glyph g;
  bool down = false, have = false;
  auto step = [&](P d) {
    if (down) {
      g.runs.back().steps.push_back(d);
    }
    g.pen.x += d.x, g.pen.y += d.y;
  };
  while (i < t.size() && t[i] != 0) {
    const uint8_t b = t[i];
    if (b == 0x02 && !down) {
      if (have) {
        g.end = i;
        out.push_back(g);
      }
      g = Glyph{};
      g.begin = i;
      have = true;
      ++i;
      continue;
    }
    if (b == 0x02) {
      down = false, ++i;
    } else if (b == 0x01) {
      down = true, g.runs.push_back({g.pen, {}}), ++i;
    } else if (b == 0x08) {
      if (i + 2 >= t.size()) break;
      step({2 * (t[i + 1] - 128), 2 * (t[i + 2] - 128)});
      i += 3;
    } else if (b >= 0x10) {
      const P d = kDir[b & 15];
      step({d.x * (b >> 4), d.y * (b >> 4)});
      ++i;
    } else {
      ADD_FAILURE() << "unknown byte " << int(b) << " at " << i;
      ++i;
    }
    g.pen_up = !down;
  }
  if (have) g.end = i, out.push_back(g);
  stop = i;
  return out;
}

std::vector<uint8_t> table() {
  std::vector<uint8_t> t(6000, 0xEE);
  FONTDEF(t.data());
  EXPECT_TRUE(std::all_of(t.begin() + 5052, t.end(), [](uint8_t b) { return b == 0xEE; }));
  t.resize(5052);
  return t;
}

TEST(StrokeFont, GlyphWalkCoversTheCodeExactly) {
  const auto t = table();
  size_t stop = 0;
  const auto glyphs = walk(t, stop);
  EXPECT_EQ(stop, 4949u);
  EXPECT_TRUE(std::all_of(t.begin() + 4949, t.end(), [](uint8_t b) { return b == 0; }));
  ASSERT_EQ(glyphs.size(), 95u);
  for (size_t c = 0; c < glyphs.size(); ++c) {
    const Glyph& g = glyphs[c];
    EXPECT_EQ(t[g.begin], 0x02) << char(32 + c);
    EXPECT_TRUE(g.pen_up) << char(32 + c);
    EXPECT_EQ(g.pen.y, 0) << char(32 + c);
    EXPECT_EQ(g.pen.x % 2, 0) << char(32 + c);
    if (c != 0) {
      EXPECT_FALSE(g.runs.empty()) << char(32 + c);
    }
  }
  EXPECT_TRUE(glyphs[0].runs.empty());  // the space draws nothing
}

TEST(StrokeFont, AdvanceWidths) {
  const auto t = table();
  size_t stop = 0;
  const auto glyphs = walk(t, stop);
  ASSERT_EQ(glyphs.size(), 95u);
  const std::map<char, int> widths{{' ', 21}, {'!', 11}, {'A', 20}, {'W', 26}, {'i', 9},
                                   {'l', 9},  {'m', 31}, {'|', 8},  {'~', 26}};
  for (const auto& [ch, w] : widths) EXPECT_EQ(glyphs[size_t(ch - 32)].pen.x, 2 * w) << ch;
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(glyphs[size_t(d - 32)].pen.x, 40) << d;
  int lo = 1000, hi = 0;
  for (const auto& g : glyphs) lo = std::min(lo, g.pen.x / 2), hi = std::max(hi, g.pen.x / 2);
  EXPECT_EQ(lo, 8);
  EXPECT_EQ(hi, 31);
}

TEST(StrokeFont, KnownGlyphBytes) {
  const auto t = table();
  size_t stop = 0;
  const auto glyphs = walk(t, stop);
  ASSERT_EQ(glyphs.size(), 95u);
  const std::map<char, std::vector<uint8_t>> known{
      {' ', {0x02, 0x08, 0x95, 0x80}},
      {'!', {0x02, 0x08, 0x85, 0x95, 0x01, 0xEC, 0x10, 0x02, 0x08, 0x7F, 0x8E, 0x01, 0x10,
             0xEC, 0x02, 0x08, 0x7F, 0x7C, 0x01, 0x1A, 0x1C, 0x1E, 0x10, 0x12, 0x14, 0x16,
             0x18, 0x02, 0x1C, 0x01, 0x1C, 0x10, 0x14, 0x18, 0x02, 0x08, 0x86, 0x7E}},
      {'A', {0x02, 0x08, 0x8A, 0x95, 0x01, 0x08, 0x78, 0x6B, 0x02, 0x08, 0x88, 0x92, 0x01,
             0x08, 0x79, 0x6E, 0x18, 0x02, 0x08, 0x88, 0x92, 0x01, 0x08, 0x87, 0x6E, 0x10,
             0x02, 0x08, 0x78, 0x95, 0x01, 0x08, 0x88, 0x6B, 0x02, 0x08, 0x73, 0x86, 0x01,
             0xA0, 0x02, 0x08, 0x75, 0x7F, 0x01, 0xC0, 0x02, 0x08, 0x84, 0x7B}}};
  for (const auto& [ch, bytes] : known) {
    const Glyph& g = glyphs[size_t(ch - 32)];
    EXPECT_EQ(std::vector<uint8_t>(t.begin() + long(g.begin), t.begin() + long(g.end)), bytes)
        << ch;
  }
  EXPECT_EQ(glyphs[0].begin, 0u);
}

// Every stroke of the other glyphs has a twin one unit away with the same course.
TEST(StrokeFont, StrokesAreDoubled) {
  const auto t = table();
  size_t stop = 0;
  const auto glyphs = walk(t, stop);
  ASSERT_EQ(glyphs.size(), 95u);
  auto course = [](const Stroke& r) {
    std::vector<P> pts{r.start};
    for (const P& d : r.steps) pts.push_back({pts.back().x + d.x, pts.back().y + d.y});
    return pts;
  };
  for (size_t c = 0; c < glyphs.size(); ++c) {
    const char ch = char(32 + c);
    if (ch == ' ' || ch == '!' || ch == 'A') continue;
    for (const Stroke& r : glyphs[c].runs) {
      const auto a = course(r);
      bool twin = false;
      for (const Stroke& o : glyphs[c].runs) {
        const auto b = course(o);
        // Vectors may be split differently; compare the corner points.
        auto corners = [](std::vector<P> pts) {
          std::vector<P> out{pts.front()};
          for (size_t k = 1; k + 1 < pts.size(); ++k) {
            const P d1{pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y};
            const P d2{pts[k + 1].x - pts[k].x, pts[k + 1].y - pts[k].y};
            if (d1.x * d2.y != d1.y * d2.x) out.push_back(pts[k]);
          }
          out.push_back(pts.back());
          return out;
        };
        const auto ca = corners(a), cb = corners(b);
        if (ca.size() != cb.size() || &o == &r) continue;
        const P off{cb[0].x - ca[0].x, cb[0].y - ca[0].y};
        if (std::abs(off.x) + std::abs(off.y) != 2 || (off.x != 0 && off.y != 0)) continue;
        twin = std::equal(ca.begin(), ca.end(), cb.begin(), [&](const P& p, const P& q) {
          return q.x - p.x == off.x && q.y - p.y == off.y;
        });
        if (twin) break;
      }
      EXPECT_TRUE(twin) << ch << " stroke from " << r.start.x / 2.0 << "," << r.start.y / 2.0;
    }
  }
}

}  // namespace
