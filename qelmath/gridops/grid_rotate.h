// Rotation and resampling of a grid onto map axes: every node of a regular output
// lattice is carried into the input grid's frame by a rotation about a centre, a scale
// and a shift, and the input is interpolated there. The gridding drivers call
// rotate_grid to turn a grid made along the survey lines back onto map axes.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

// The map point (x, y) lies at
//   u = (cos t (x - xc) + sin t (y - yc)) / su + u0
//   v = (cos t (y - yc) - sin t (x - xc)) / sv + v0
// in the input frame, t being `theta` degrees (the input's u axis points t degrees
// counter-clockwise from the map's x axis).
struct RotationFrame {
  float theta = 0.0f;
  double xc = 0.0, yc = 0.0;
  double u0 = 0.0, v0 = 0.0;
  double su = 1.0, sv = 1.0;
};

// The output lattice: node (j, i) at x0 + j de, y0 + i dv (0-based); rows stored from the
// south when kx is 1 and from the north otherwise.
struct OutputLattice {
  double de = 0.0, dv = 0.0;
  double x0 = 0.0, y0 = 0.0;
  int32_t nx = 0, ny = 0;
  int32_t kx = 1;
};

// Where the bilinear rotation finds the input's nodes in the frame: spacing along u and
// v, and the (u, v) of the first column and row.
struct InputSpacing {
  double du = 1.0, dv = 1.0;
  double u1 = 0.0, v1 = 0.0;
};

// Carries map points into the input frame. sin and cos are single reals of the angle
// taken with the single-precision pi of the gridding routines.
class FrameMap {
 public:
  explicit FrameMap(const RotationFrame& f);
  void map(double x, double y, double& u, double& v) const;

 private:
  RotationFrame f_;
  float sin_ = 0.0f, cos_ = 0.0f;
};

// Statuses beside the header reader's own.
namespace rotate_status {
constexpr int32_t kOutput = -1;          // output not written (or it names the input)
constexpr int32_t kMissing = -1001;      // input cannot be opened
constexpr int32_t kUnsupported = -1005;  // not a Geosoft grid the bilinear rotation reads
constexpr int32_t kUnreadable = -1006;   // implausible header, short data, too few nodes
}  // namespace rotate_status

// The rotation of the gridding drivers. A grid of 4-byte cells (any format the header
// reader knows, its own geometry giving u and v) is interpolated by cubic convolution,
// one output row at a time, and transformed back by `transform` (2 or 3, see
// value_log_transform; 1 or less none). Other element sizes go through
// rotate_grid_bilinear with `spacing` and the input's columns and rows, without the
// transform. The input is held in memory when the work budget allows and read cell by
// cell otherwise; both give the same file. Writes `out_name` ("outfile.grd" when
// shorter than 2 characters) with `zmin`/`zmax` in its header, pausing after each row.
// Returns 0, the header reader's negative status, or a rotate_status code with nothing
// written.
int32_t rotate_grid(const std::string& infile, const std::string& out_name,
                    const InputSpacing& spacing, const OutputLattice& lattice,
                    const RotationFrame& frame, int32_t transform, float zmin, float zmax);

// The bilinear rotation of a Geosoft grid of `columns` x `rows` nodes of 2-byte integers
// (element size 2) or 4-byte reals (any other size). Nodes up to one cell beyond the
// outer input nodes are extrapolated. A 16-bit output holds values in -32767..32766,
// truncated toward zero. The output keeps the input's base and multiplier. Returns 0
// (also after the file-reading fallback) or a rotate_status code with nothing written:
// kUnreadable also for a header that fails the reader's check (a compressed grid).
int32_t rotate_grid_bilinear(const std::string& infile, const std::string& out_name,
                             const InputSpacing& spacing, int32_t columns, int32_t rows,
                             const OutputLattice& lattice, const RotationFrame& frame, float zmin,
                             float zmax);

}  // namespace qel
