#include "gridproc/contours/contour_lines.h"

#include <algorithm>
#include <numeric>

namespace qel::gridproc {

void ContourLevelLines::add_piece(std::span<const ContourPoint> points, int64_t start_key,
                                  int64_t end_key) {
  if (points.size() < 2) return;
  if (start_key == 0 && end_key == 0) {
    buffer_.assign(points.begin(), points.end());
    line_ends_.assign(1, buffer_.size());
    write_buffer();
    return;
  }
  if (start_key == end_key) return;
  const auto piece = static_cast<int32_t>(piece_start_.size());
  piece_start_.push_back(store_.size());
  store_.insert(store_.end(), points.begin(), points.end());
  ++piece_count_;
  endpoints_.push_back({start_key, piece});
  endpoints_.push_back({end_key, piece});
}

void ContourLevelLines::append_piece(int32_t piece, bool forward, bool joint) {
  const size_t begin = piece_start_[static_cast<size_t>(piece)];
  const size_t end = static_cast<size_t>(piece) + 1 < piece_start_.size()
                         ? piece_start_[static_cast<size_t>(piece) + 1]
                         : store_.size();
  const std::span<const ContourPoint> p(store_.data() + begin, end - begin);
  const size_t n = p.size();
  if (forward) {
    buffer_.insert(buffer_.end(), p.begin() + (joint ? 1 : 0), p.end());
    return;
  }
  // Reversed, every point keeps the gradient of the segment that ends at it in the
  // line's direction: the one stored with the point after it.
  for (size_t k = n; k-- > 0;) {
    if (joint && k == n - 1) continue;
    ContourPoint q = p[k];
    q.gradient = k + 1 < n ? p[k + 1].gradient : p[0].gradient;
    buffer_.push_back(q);
  }
}

void ContourLevelLines::join(size_t batch_points) {
  const size_t e = endpoints_.size();
  if (e == 0) return;
  std::vector<size_t> order(e);
  std::iota(order.begin(), order.end(), size_t{0});
  // Equal keys keep their insertion order.
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return endpoints_[a].key < endpoints_[b].key; });
  std::vector<size_t> position(e);
  for (size_t k = 0; k < e; ++k) position[order[k]] = k;
  std::vector<uint8_t> used(e, 0);

  buffer_.clear();
  line_ends_.clear();
  for (size_t k = 0; k < e; ++k) {
    size_t c = order[k];
    if (used[c] != 0) continue;
    bool first = true;
    for (;;) {
      used[c] = 1;
      const int32_t piece = endpoints_[c].piece;
      const bool forward = c % 2 == 0;
      const size_t other = c ^ 1u;
      used[other] = 1;
      append_piece(piece, forward, !first);
      first = false;
      const int64_t key = endpoints_[other].key;
      if (key == 0) break;
      const size_t at = position[other];
      size_t partner = e;
      if (at > 0 && endpoints_[order[at - 1]].key == key) {
        partner = order[at - 1];
      } else if (at + 1 < e && endpoints_[order[at + 1]].key == key) {
        partner = order[at + 1];
      }
      if (partner == e || used[partner] != 0) break;
      c = partner;
    }
    line_ends_.push_back(buffer_.size());
    if (buffer_.size() > batch_points) write_buffer();
  }
  if (!line_ends_.empty()) write_buffer();
  endpoints_.clear();
  store_.clear();
  piece_start_.clear();
}

void ContourLevelLines::write_buffer() {
  if (label_.find_first_not_of(' ') != std::string::npos) {
    size_t begin = 0;
    for (const size_t end : line_ends_) {
      const std::span<ContourPoint> line(buffer_.data() + begin, end - begin);
      begin = end;
      const size_t n = line.size();
      if (n < 1) continue;
      // A closed line this short is too small to draw.
      if (n <= 4 && line.front().x == line.back().x && line.front().y == line.back().y) continue;
      if (n >= 2) line[0].gradient = line[1].gradient;
      out_.line(piece_count_, label_, line);
    }
  }
  buffer_.clear();
  line_ends_.clear();
}

}  // namespace qel::gridproc
