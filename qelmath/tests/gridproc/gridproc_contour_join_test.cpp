// Joining synthetic contour pieces into lines through their edge keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridproc/contours/contour_file.h"
#include "gridproc/contours/contour_lines.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

using namespace qel::gridproc;
using Points = std::vector<ContourPoint>;

struct Piece {
  Points points;
  int64_t start_key, end_key;
};

// The same piece traced the other way: points reversed, gradients of the segments that
// end at each point in the new direction.
Piece reversed(const Piece& p) {
  Piece r{{}, p.end_key, p.start_key};
  const size_t n = p.points.size();
  for (size_t k = n; k-- > 0;) {
    ContourPoint q = p.points[k];
    q.gradient = k + 1 < n ? p.points[k + 1].gradient : 0.0f;
    r.points.push_back(q);
  }
  return r;
}

// A vertical line from y = 0 to y = rows, one piece of three points per cell row; the
// gradient of a point is its y, so moved gradients show.
std::vector<Piece> chain(int rows, float x, int64_t key_base) {
  std::vector<Piece> pieces;
  for (int i = 0; i < rows; ++i) {
    const float y = static_cast<float>(i);
    Piece p{{{x, y, 0.0f}, {x + 0.25f, y + 0.5f, y + 0.5f}, {x, y + 1, y + 1}},
            i == 0 ? 0 : key_base + i,
            i + 1 == rows ? 0 : key_base + i + 1};
    pieces.push_back(p);
  }
  return pieces;
}

// A closed ring of four pieces around (cx, cy) with keys k, k + 1, k + 2, k + 3.
std::vector<Piece> ring(float cx, float cy, int64_t k) {
  const Points corners = {{cx, cy - 1, 1}, {cx + 1, cy, 2}, {cx, cy + 1, 3}, {cx - 1, cy, 4}};
  std::vector<Piece> pieces;
  for (int i = 0; i < 4; ++i) {
    const ContourPoint a = corners[static_cast<size_t>(i)],
                       b = corners[static_cast<size_t>((i + 1) % 4)];
    const ContourPoint mid{(a.x + b.x) / 2 + 0.1f, (a.y + b.y) / 2, 9.0f + static_cast<float>(i)};
    pieces.push_back({{a, mid, b}, k + i, k + (i + 1) % 4});
  }
  return pieces;
}

class ContourJoin : public testing::Test {
 protected:
  std::vector<ContourLine> join(const std::vector<Piece>& pieces,
                                size_t batch = CONTOUR_BATCH_POINTS,
                                const std::string& label = "    5.0000") {
    {
      qel::ByteFile f;
      EXPECT_TRUE(f.open(dir_ / "c.out", qel::ByteFile::Mode::Create));
      ContourFileWriter w(f);
      w.header();
      w.extent({0, 1, 0, 1});
      ContourLevelLines lines(w, label);
      for (const auto& p : pieces) lines.add_piece(p.points, p.start_key, p.end_key);
      lines.join(batch);
      w.end();
      EXPECT_TRUE(w.ok());
    }
    bytes_ = kestrine::testing::file_bytes(dir_ / "c.out");
    const auto content = read_contour_file(dir_ / "c.out");
    EXPECT_TRUE(content.has_value());
    return content ? content->lines : std::vector<ContourLine>{};
  }
  kestrine::testing::ScratchFolder dir_;
  std::string bytes_;
};

TEST_F(ContourJoin, PiecesChainedByKeysMakeOneLine) {
  const auto forward = chain(10, 3.0f, 1000);
  std::vector<Piece> mixed = forward;
  std::reverse(mixed.begin(), mixed.end());
  for (size_t k = 0; k < mixed.size(); k += 3) mixed[k] = reversed(mixed[k]);

  const auto expected = join(forward);
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_EQ(expected[0].points.size(), 30u - 9u);
  EXPECT_EQ(expected[0].piece_count, 10);
  for (size_t k = 1; k < expected[0].points.size(); ++k) {
    EXPECT_EQ(expected[0].points[k].y, 0.5f * static_cast<float>(k));
    EXPECT_EQ(expected[0].points[k].gradient, expected[0].points[k].y);  // moved gradients kept
  }
  EXPECT_EQ(expected[0].points[0].gradient, expected[0].points[1].gradient);

  // Spooled in another order and partly reversed: the same points, perhaps run the other way.
  const auto lines = join(mixed);
  ASSERT_EQ(lines.size(), 1u);
  auto got = lines[0].points;
  if (got.front().y != 0.0f) got = reversed({got, 0, 0}).points;
  ASSERT_EQ(got.size(), expected[0].points.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].x, expected[0].points[k].x);
    EXPECT_EQ(got[k].y, expected[0].points[k].y);
    if (k > 0) {
      EXPECT_EQ(got[k].gradient, expected[0].points[k].gradient) << k;
    }
  }
}

TEST_F(ContourJoin, ReversedPieceMovesItsGradientsOnePlace) {
  // Two pieces meeting on key 7; the second is stored the other way.
  const Piece a{{{0, 0, 0}, {1, 1, 11}, {2, 2, 12}}, 0, 7};
  const Piece b{{{4, 4, 0}, {3, 3, 14}, {2, 2, 13}}, 0, 7};
  const auto lines = join({a, b});
  ASSERT_EQ(lines.size(), 1u);
  const auto& p = lines[0].points;
  ASSERT_EQ(p.size(), 5u);
  const std::vector<float> gradients = {11, 11, 12, 13, 14};
  const std::vector<float> xs = {0, 1, 2, 3, 4};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(p[k].x, xs[k]);
    EXPECT_EQ(p[k].gradient, gradients[k]) << k;
  }
}

TEST_F(ContourJoin, BorderLinesComeFirstAndClosedLinesStartAtTheirSmallestKey) {
  std::vector<Piece> pieces = ring(50, 50, 500);
  std::rotate(pieces.begin(), pieces.begin() + 2, pieces.end());
  const auto open = chain(3, 7.0f, 100);
  pieces.insert(pieces.end(), open.begin(), open.end());
  const auto lines = join(pieces);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points.size(), 7u);
  EXPECT_EQ(lines[0].points[0].x, 7.0f);
  ASSERT_EQ(lines[1].points.size(), 9u);
  // Key 500 is the start of the piece from the first corner.
  EXPECT_EQ(lines[1].points.front().y, 49.0f);
  EXPECT_EQ(lines[1].points.back().x, lines[1].points.front().x);
  EXPECT_EQ(lines[1].points.back().y, lines[1].points.front().y);
  for (const auto& l : lines) EXPECT_EQ(l.piece_count, 7);
}

TEST_F(ContourJoin, SmallClosedLinesAreNotWritten) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    size_t lines;
  };
  const Piece up{{{0, 0, 0}, {1, 1, 1}}, 20, 21};
  const Piece down{{{1, 1, 0}, {0.5f, 0.2f, 2}, {0, 0, 2}}, 21, 20};
  const Piece down5{{{1, 1, 0}, {0.7f, 0.2f, 2}, {0.5f, 0.2f, 2}, {0, 0, 2}}, 21, 20};
  const std::vector<Case> cases = {
      {"closed, 4 points", {up, down}, 0},
      {"closed, 5 points", {up, down5}, 1},
      {"open, 2 points", {{{{0, 0, 0}, {1, 1, 1}}, 0, 30}}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(join(c.pieces).size(), c.lines) << c.what;
  EXPECT_TRUE(join(cases[1].pieces, CONTOUR_BATCH_POINTS, std::string(10, ' ')).empty());
  EXPECT_EQ(bytes_.size(), 100u);
}

TEST_F(ContourJoin, BatchesGiveTheSameLinesInTheSameOrder) {
  std::vector<Piece> pieces;
  for (int k = 0; k < 40; ++k) {
    const auto c = chain(12, static_cast<float>(k), 1000 * (k + 1));
    pieces.insert(pieces.end(), c.begin(), c.end());
    const auto r = ring(500.0f + 5 * k, 10, 100000 + 10 * k);
    pieces.insert(pieces.end(), r.begin(), r.end());
  }
  join(pieces, 1u << 30);
  const std::string one_batch = bytes_;
  for (size_t batch : {size_t{800}, size_t{1}}) {
    join(pieces, batch);
    EXPECT_EQ(bytes_, one_batch) << batch;
  }
}

TEST_F(ContourJoin, MissingNeighbourSplitsTheLine) {
  auto pieces = chain(6, 1.0f, 10);
  pieces.erase(pieces.begin() + 3);  // the tracer dropped this cell row's piece
  const auto lines = join(pieces);
  ASSERT_EQ(lines.size(), 2u);
  size_t total = 0;
  for (const auto& l : lines) total += l.points.size();
  EXPECT_EQ(total, 7u + 5u);
}

TEST_F(ContourJoin, PiecesFromBorderToBorderAreWrittenAtOnce) {
  const Piece across{{{0, 0, 5}, {1, 0.5f, 6}, {2, 0, 7}}, 0, 0};
  const auto open = chain(2, 4.0f, 40);
  const auto lines = join({open[0], across, open[1]});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points.size(), 3u);
  EXPECT_EQ(lines[0].piece_count, 1);  // pieces spooled before it
  EXPECT_EQ(lines[0].points[0].gradient, 6.0f);
  EXPECT_EQ(lines[1].piece_count, 2);
}

}  // namespace
