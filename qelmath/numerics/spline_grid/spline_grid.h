// Gridding of scattered points by a smoothing quadratic B-spline: the points of the
// gridding frame, the multilevel solver, the coverage mask and the evaluation. The
// driver owns one SplineFrame and its work arrays per run; nothing here keeps state.
//
// Lattices carry a ring of one extra node on each side: position (k, l), k = 0..n+1,
// l = 0..m+1, is element l*(n+2) + k; frame node (i, j) 1-based is position (i, j).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_file.h"

namespace qel::spline {

// Status codes of the run.
constexpr int32_t kNoExtent = -1000;
constexpr int32_t kNoCounts = -1001;
constexpr int32_t kNoNormals = -1002;
constexpr int32_t kNoRightHandSide = -1003;
constexpr int32_t kNoCoefficients = -1004;
constexpr int32_t kNoRowWork = -1005;
constexpr int32_t kTooFewPoints = -1010;
constexpr int32_t kNoPointFile = -1011;  // data file unreadable, or no scratch file

// Opens a new, unnamed work file in the temporary folder.
bool open_scratch_file(ByteFile& file);

// Lattice position index.
inline size_t at(int32_t n, int32_t k, int32_t l) {
  return static_cast<size_t>(l) * static_cast<size_t>(n + 2) + static_cast<size_t>(k);
}

// ---- points ---------------------------------------------------------------------------

// One accepted point: position in cells from the frame origin, transformed value.
struct FramePoint {
  float u = 0, v = 0, z = 0;
};

// Sums of the least-squares plane through the points.
struct PlaneSums {
  double n = 0, u = 0, v = 0, uu = 0, vv = 0, uv = 0, z = 0, uz = 0, vz = 0;
};

// Records of one run kept in an unnamed scratch file (gone when closed), written in
// sequence and read back in order as often as needed, so that their number is not
// bounded by memory.
template <typename T>
class RecordFile {
 public:
  bool open();
  bool add(const T& record);
  bool finish() { return flush(); }  // writes what is buffered
  int64_t count() const { return count_; }
  // Calls visit for every record in order; false on a write or read error.
  template <typename F>
  bool for_each(F&& visit);

 private:
  static constexpr size_t kBuffered = 4096;
  bool flush();
  ByteFile file_;
  std::vector<T> buffer_;
  int64_t count_ = 0;
  int64_t written_ = 0;
};

using PointFile = RecordFile<FramePoint>;

// ---- solver ---------------------------------------------------------------------------

struct SolverSettings {
  int32_t max_sweeps = 25;
  float relax = 1.5f;
  float smooth = 1.0f;
  float tol = 1.0f;
  float step_max = 0.0f;
};

// Work arrays of the solver, each (n+2) x (m+2) positions of the frame.
struct SolverArrays {
  int16_t* counts;
  float* normals;  // 9 per position
  float* rhs;
  float* coef;
  float* row_a;  // n + 2
  float* row_b;  // n + 2
};

// Spacings of the levels, coarsest first; the last is 1.
std::vector<int32_t> level_spacings(int32_t n, int32_t m);
// Nodes of a level of spacing h over a frame of n nodes.
int32_t level_nodes(int32_t n, int32_t h);

// Node values of the plane through the sums at every position of an nh x mh lattice.
void fit_start_plane(float* coef, int32_t nh, int32_t mh, int32_t h, const PlaneSums& s);
// Node values (in place) to B-spline coefficients, the ghost ring included.
void nodes_to_coefficients(float* coef, int32_t nh, int32_t mh);
// Surface value at lattice coordinates (s, t) in node units (node k at s = k - 1).
double surface_at(const float* coef, int32_t nh, double s, double t);

// Fits the surface on the n x m frame; coef then holds the finest level's coefficients.
// False when the point file cannot be read.
bool fit_surface(PointFile& points, const PlaneSums& sums, int32_t n, int32_t m,
                 const SolverSettings& settings, const SolverArrays& a);

// ---- coverage mask --------------------------------------------------------------------

// Marks (1) the frame positions near enough to the data; the others are 0. bx, by are
// the blanking distance in cells; below 1 every position is kept and the points are
// not read. `keep_ends`: segments to later rows keep the data node's column, to earlier
// rows its row. Returns 0, or kNoPointFile when the points or scratch cannot be used.
int32_t build_coverage_mask(PointFile& points, int16_t* mask, int32_t n, int32_t m, int32_t bx,
                            int32_t by, bool keep_ends);

// ---- output ---------------------------------------------------------------------------

// Samples of the surface per frame cell (sx x sy), and the output counts they give.
struct Subdivision {
  int32_t sx = 1, sy = 1;
};
inline int32_t output_nodes(int32_t frame_nodes, int32_t s) { return (frame_nodes - 1) * s + 1; }

// Evaluates the surface at the output samples of an n x m frame into `out`
// (output_nodes(n, sx) x output_nodes(m, sy), rows south first); a node whose mask is
// not 1 blanks its whole cell with -1.0e32.
void evaluate_surface(const float* coef, const int16_t* mask, int32_t n, int32_t m, Subdivision sub,
                      std::span<float> out);

// ---- the run --------------------------------------------------------------------------

struct SplineRequest {
  std::string grid_file, data_file;
  double x0 = 0, y0 = 0, dx = 0, dy = 0;
  int32_t nx = 0, ny = 0;
  float blank_distance = 0;
  int32_t valcol = 1;
  float dummy = -1.0e32f;
  int32_t nval = 1;
  bool xy_double = false;
  int32_t transform = 0, roworder = 1;
  float angle = 0;
  double dxo = 0, dyo = 0;      // in-out
  float reserved = 0;           // in-out
  int32_t max_sweeps = 0;       // in-out
  float relax = 0, smooth = 0;  // in-out
};

struct SplineResult {
  int32_t status = 0;
  bool range_set = false;  // zmin, zmax hold the data range or the written range
  float zmin = 0, zmax = 0;
  bool counts_set = false;
  int32_t nxo = 0, nyo = 0;
};

SplineResult grid_by_spline(SplineRequest& r);

// ---- inline --------------------------------------------------------------------------

template <typename T>
bool RecordFile<T>::open() {
  buffer_.clear();
  buffer_.reserve(kBuffered);
  count_ = written_ = 0;
  return open_scratch_file(file_);
}

template <typename T>
bool RecordFile<T>::add(const T& record) {
  buffer_.push_back(record);
  ++count_;
  return buffer_.size() < kBuffered || flush();
}

template <typename T>
bool RecordFile<T>::flush() {
  if (buffer_.empty()) return true;
  const bool ok =
      file_.write_at(written_ * int64_t{sizeof(T)}, buffer_.data(), buffer_.size() * sizeof(T));
  written_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
  return ok;
}

template <typename T>
template <typename F>
bool RecordFile<T>::for_each(F&& visit) {
  if (!flush()) return false;
  std::vector<T> block(kBuffered);
  for (int64_t done = 0; done < written_;) {
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(kBuffered), written_ - done);
    if (!file_.read_at(done * int64_t{sizeof(T)}, block.data(), static_cast<size_t>(n) * sizeof(T)))
      return false;
    for (int64_t k = 0; k < n; ++k) visit(block[static_cast<size_t>(k)]);
    done += n;
  }
  return true;
}

}  // namespace qel::spline
