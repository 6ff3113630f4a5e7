// Euler deconvolution of one window of grid cells: the homogeneity equations of its
// points solved by Householder least squares for the source offset from the window
// centre, the tests an estimate must pass, and the solutions file the accepted
// estimates are written to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/byte_file.h"

namespace qel::transforms {

// Statuses of the Euler entries.
inline constexpr int32_t kEulerBadStep = -1003;  // also a window size below 1
inline constexpr int32_t kEulerBadMisfit = -1004;
inline constexpr int32_t kEulerBadIndex = -1005;
inline constexpr int32_t kEulerWindowTooWide = -1006;
// Derivatives computed from the padded grid need a filter at least 3 cells wide, since
// the horizontal derivatives read the rows above and below.
inline constexpr int32_t kEulerFilterTooNarrow = -1007;
// The solutions file could not be written or a grid row could not be read; the partial
// file is removed.
inline constexpr int32_t kEulerFileFailed = -1008;

struct EulerParameters {
  float h = 0.0f;    // sensor height above the observation level
  float B = 0.0f;    // magnetic background subtracted from T
  float N = 0.0f;    // structural index, 0 to 5
  float top = 0.0f;  // accepted source levels, when bottom < top
  float bottom = 0.0f;
  float M = 0.0f;  // misfit percentage, 1 to 200
};

// The status of the parameter checks both entries make (0 when they pass).
int32_t euler_parameter_status(const EulerParameters& p);

// What became of one window's estimate.
enum class EulerVerdict { accepted, rejected, shallow, deep };

struct EulerEstimate {
  double b[3] = {0.0, 0.0, 0.0};  // source offset along x and y, and vertical offset
  double Z = 0.0;                 // source level: h - b3
  double r3 = 0.0;                // residual of the third point in scan order
  int32_t info = 0;               // zero diagonal element met in the solve, or 0
  EulerVerdict verdict = EulerVerdict::rejected;
};

// The equations of one window: one row (Tx, Ty, Tz) per point, in scan order.
class EulerWindow {
 public:
  // Room for the largest window of size w: w x w points.
  static std::unique_ptr<EulerWindow> for_size(int32_t w);

  void clear() { n_ = 0; }
  int32_t points() const { return n_; }
  // A point at (xr, yr, zr) from the window centre with its field and derivatives.
  void add(float tx, float ty, float tz, float t, float xr, float yr, float zr,
           const EulerParameters& p);
  // Solves the window (at least one point) and applies the tests to the level h - b3.
  EulerEstimate solve(const EulerParameters& p);

 private:
  explicit EulerWindow(size_t rows);
  size_t rows_;
  int32_t n_ = 0;
  std::unique_ptr<double[]> a_, y_;
};

// The level tests of an estimate that passed (or not) the misfit test.
EulerVerdict euler_verdict(const EulerEstimate& e, const EulerParameters& p);

// One accepted estimate as the solutions file holds it.
struct EulerSolution {
  float X = 0.0f, Y = 0.0f;
  double Z = 0.0, FIT = 0.0;
  float Xcen = 0.0f, Ycen = 0.0f;
  double Dist = 0.0;
};

// The solutions file: title, column header, then one record per accepted estimate. An
// existing file is replaced; lines end LF.
class EulerSolutionsFile {
 public:
  // False when the file cannot be created or its heading written.
  bool create(const std::string& path, const EulerParameters& p, int32_t filter_width,
              int32_t step);
  bool write(const EulerSolution& s);
  // Closes the file; false when anything failed to reach it.
  bool close();
  // Closes and deletes the file, so a failed run leaves nothing half-written.
  void discard();

 private:
  ByteFile file_;
  std::string buffer_;
  int64_t written_ = 0;
  bool ok_ = false;
  bool flush_buffer();
};

std::string euler_title(const EulerParameters& p, int32_t filter_width, int32_t step);
std::string euler_record(const EulerSolution& s);
inline constexpr const char* kEulerColumnHeader =
    "        X,         Y,             Z,           FIT,     Xcen,      Ycen,    Dist";

}  // namespace qel::transforms
