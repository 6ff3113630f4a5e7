// Contour pieces of one level, each confined to one cell row, joined into whole lines
// through the keys of the cell edges where they meet, and written to the contour file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gridproc/contours/contour_file.h"

namespace qel::gridproc {

// Lines are put together a batch at a time; a batch closes once it holds more points.
constexpr size_t CONTOUR_BATCH_POINTS = 800;

class ContourLevelLines {
 public:
  ContourLevelLines(ContourFileWriter& out, std::string label)
      : out_(out), label_(std::move(label)) {}

  // A traced piece of at least two points. Both keys 0 (border to border within one cell
  // row): written at once as a line. Different keys: kept for joining. Key 0 marks an
  // end on the border of the covered area.
  void add_piece(std::span<const ContourPoint> points, int64_t start_key, int64_t end_key);

  // Joins the kept pieces into lines (border-ending lines first, then closed lines from
  // their smallest key), writes them and forgets the pieces.
  void join(size_t batch_points = CONTOUR_BATCH_POINTS);

  int32_t piece_count() const { return piece_count_; }

 private:
  struct Endpoint {
    int64_t key;
    int32_t piece;
  };
  void append_piece(int32_t piece, bool forward, bool joint);
  void write_buffer();

  ContourFileWriter& out_;
  std::string label_;
  int32_t piece_count_ = 0;
  // The pieces in spooling order: their points and where each begins.
  std::vector<ContourPoint> store_;
  std::vector<size_t> piece_start_;
  std::vector<Endpoint> endpoints_;  // 2p: start of piece p, 2p + 1: its end
  // Lines being put together: their points and the end of each line.
  std::vector<ContourPoint> buffer_;
  std::vector<size_t> line_ends_;
};

}  // namespace qel::gridproc
