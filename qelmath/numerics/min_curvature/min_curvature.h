// Stages of the minimum-curvature gridding: the scattered-data records, the panel plan,
// the panel data buckets, the data equations and relaxation, the empty-node fill and the
// coarse grid. The driver owns one MincWorkState per run and hands it to each stage;
// nothing here keeps static state.
//
// Grids are nx x ny singles row after row, node (i, j) 1-based at element (j-1)*nx + i-1.
// Status codes are those the driver reports: 0, or negative on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "common/byte_file.h"

namespace qel::minc {

// ---- scattered-data records ---------------------------------------------------------

// Layout of one record: x, y (singles, or doubles when xy_double), then nval singles.
struct RecordLayout {
  bool xy_double = false;
  int32_t nval = 1;
  int32_t valcol = 1;  // 1-based value that is gridded
  float dummy = -1.0e32f;
  int32_t transform = 0;  // 2: records with a value <= 0 are not usable

  int64_t record_bytes() const { return (xy_double ? 16 : 8) + 4 * int64_t{nval}; }
};

struct ScatteredPoint {
  double x = 0, y = 0;
  float z = 0;  // the chosen value, untransformed
};

// Reads the usable records of a scattered-data file in blocks, from the start. A record
// is usable when its value differs from the dummy exactly, is above 0 under transform 2,
// and x, y and the value are finite. A short tail is ignored.
class ScatteredRecords {
 public:
  ScatteredRecords(ByteFile& file, const RecordLayout& layout);
  // False when the block buffer could not be obtained; nothing is read then.
  bool ok() const { return buffer_ != nullptr; }
  // The next usable record; false at the end of the file or on a read error.
  bool next(ScatteredPoint& point);

 private:
  bool fill_block();
  ByteFile& file_;
  RecordLayout layout_;
  int64_t record_bytes_ = 0;
  int64_t block_bytes_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  int64_t file_offset_ = 0;
  int64_t have_ = 0;  // whole records' bytes in the buffer
  int64_t at_ = 0;
};

// Extent of the usable records in cell units of a (possibly rotated) frame.
struct DataExtents {
  double umin = 1.0e32, umax = -1.0e32;
  double vmin = 1.0e32, vmax = -1.0e32;
  bool usable() const { return umax > umin && vmax > vmin; }
};

// `MINC_DATA_EXTENTS`. phi in degrees (already normalised); the frame is rotated when
// |phi| >= 0.1. Status 0, or -1000 when the record buffer could not be obtained (the
// extents then stay at their initial values).
DataExtents data_extents(ByteFile& file, const RecordLayout& layout, float phi, float sin_phi,
                         float cos_phi, double cx, double cy, double sx, double sy,
                         int32_t& status);

// The smallest whole number not below a / b, for b > 0.
inline int32_t ceil_div(int32_t a, int32_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// Rotation test shared by the stages.
inline bool is_rotated(float phi) { return phi >= 0.1f || phi <= -0.1f; }

// Opens a new, unnamed work file in the temporary folder: the name is removed at once,
// so the file goes away when it is closed, on every path. False when it cannot be made.
bool open_scratch(ByteFile& file);

// ---- work state ------------------------------------------------------------------------

// How a sweep visits the nodes. Both give the same grid bit for bit: the result is
// that of Gauss-Seidel sweeps node by node in row order, which `RowByRow` does as it
// reads (for tests and benchmarks); `Bands` relaxes several rows at once, each a little
// behind the one before it.
enum class SweepOrder { Bands, RowByRow };

// Status codes of the stages.
constexpr int32_t kNoExtent = -1000;
constexpr int32_t kNoNodeRecords = -1001;
constexpr int32_t kNoNodeFlags = -1002;
constexpr int32_t kNoData = -1002;  // the buckets: no usable point, or no storage
constexpr int32_t kNoBucketBuffer = -1003;
constexpr int32_t kNoStageStorage = -1003;  // records, flags or fill storage of a stage
constexpr int32_t kNoCoarseGrid = -1004;
constexpr int32_t kNoStrips = -1005;
constexpr int32_t kCoarseMissesColumns = -1005;
constexpr int32_t kCoarseMissesRows = -1006;
constexpr int32_t kNoProbeMemory = -1006;
constexpr int32_t kNothingToFill = -1010;

// What the stages share for one gridding run. The driver sets the frame and the
// settings, opens the scratch files, and keeps the state until the run ends; storage
// and scratch files are released when the state is destroyed.
struct MincWorkState {
  // Caller's grid and settings.
  int32_t NX = 0, NY = 0;
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
  float dummy = -1.0e32f;
  int32_t max_sweeps = 512;
  float weighting = 10.0f;
  float tolerance = 1.0e-4f;
  float phi = 0, sin_phi = 0, cos_phi = 1;
  SweepOrder sweep_order = SweepOrder::Bands;

  // Working frame (set_frame).
  int32_t nx = 0, ny = 0, NXP = 0, NYP = 0;
  int32_t R = 1, R2 = 3, MC = 0, MR = 0;

  // Panel plan (plan_panels).
  int32_t S = 0, T = 0, C = 0, RB = 0, V = 0;
  int32_t h = 0, M = 0, L = 0, K = 0;

  // Data summary (sort_data_to_panels).
  int32_t ndata = 0;
  float zmin = 1.0e32f, zmax = -1.0e32f;
  int32_t nrecords = 0;

  // Scratch files.
  ByteFile grid_file, mask_file, bucket_file;

  // Storage. Node records and flags are sized by the stage that uses them.
  std::unique_ptr<float[]> records;  // 6 per node
  std::unique_ptr<int32_t[]> flags;
  int64_t record_nodes = 0;                // nodes the records and flags hold
  std::unique_ptr<float[]> bucket_buffer;  // K points of 3
  std::unique_ptr<float[]> coarse;         // M x L
  std::unique_ptr<float[]> column_strip;   // RB x 3
  std::unique_ptr<float[]> tier_strip;     // S*C x 6
  std::unique_ptr<float[]> panel;          // C x RB

  // Called after each panel's relaxation with the panel's C x RB nodes, before they are
  // written out; lets callers follow the run (and tests look at the hand-over strips).
  std::function<void(int32_t tier, int32_t section, const float* panel)> panel_solved;

  // Bytes of one bucket record.
  int64_t bucket_record_bytes() const { return 16 + 12 * int64_t{K}; }
};

// Working frame of nx x ny nodes and a search radius of R cells (R >= 1): the padded
// and mask sizes derived from them.
void set_frame(MincWorkState& w, int32_t nx, int32_t ny, int32_t R);

// Node records and flags for n nodes, zeroed; false when either cannot be obtained
// (both are then released).
bool obtain_node_storage(MincWorkState& w, int64_t n);

// ---- panel plan -----------------------------------------------------------------------

// `MINC_SIZE_PANELS`: one attempt for the current S, T and V. Work arrays go through the
// library's work-memory budget, so a budget forces the split into more panels.
int32_t size_panels(MincWorkState& w);
// `MINC_PLAN_PANELS`: one panel first, then one more section or tier per failed attempt.
int32_t plan_panels(MincWorkState& w);

// ---- panel data buckets ---------------------------------------------------------------

// `SORT_DATA_TO_PANELS`: one pass over the data file into the bucket scratch file.
// cell is the cell factor (1.0 from the driver), xo, yo the origin offsets in cells.
// Status 0, or kNoData when no point is kept or the buckets cannot be obtained.
int32_t sort_data_to_panels(MincWorkState& w, ByteFile& data, const RecordLayout& layout,
                            double cell, double xo, double yo);

// `WRITE_BUCKET_RECORD`: record r (1-based) with its link, count and points (3 singles
// each) at byte (r-1)*(16+12K). False on a write error.
bool write_bucket_record(ByteFile& f, int32_t r, int32_t link, int32_t K, int32_t n,
                         const float* points);

// Points of one bucket point (padded column, padded row, transformed value).
struct BucketPoint {
  float p, q, z;
};
// Follows panel b's chain (1-based) and hands every point to `visit`. Returns the number
// of points read, or kNoStageStorage when a record lies beyond the records written, holds
// more than K points, the chain loops, or a read fails.
int64_t read_bucket_chain(MincWorkState& w, int32_t b,
                          const std::function<void(const BucketPoint&)>& visit);

// Forward value transform of the gridding: 2 natural log, 3 signed log, else none.
float forward_transform(float z, int32_t transform);

// ---- data equations and relaxation ---------------------------------------------------

// `SET_DATA_CONSTRAINTS`. grid and flags nx*ny, records 6*nx*ny.
void set_data_constraints(bool start_at_data, float weighting, float empty_marker, int32_t nx,
                          int32_t ny, float* grid, int32_t* flags, float* records);

// Outputs of one relaxation; left untouched when the grid is below 5 x 5, and the final
// error is untouched when no sweep runs.
struct RelaxRun {
  float initial_error = 0;
  float final_error = 0;
  int32_t sweeps = 0;
  float omega = 1.3f;
  int32_t code = 0;  // -1000 done, -1001 diverging, -1002 no progress
};
constexpr int32_t kRelaxDone = -1000;
constexpr int32_t kRelaxDiverging = -1001;
constexpr int32_t kRelaxStalled = -1002;

// Sweep control of the relaxation: stops on convergence, divergence or stalling, and
// adapts the over-relaxation factor to the ratio of successive errors.
class RelaxControl {
 public:
  RelaxControl(float tolerance, int32_t max_sweeps);
  bool may_sweep() const { return sweeps_ < max_sweeps_; }
  float omega() const { return omega_; }
  // Takes the tracked change of the sweep just done and updates the errors of `run`;
  // false when the relaxation is to finish.
  bool after_sweep(float delta, RelaxRun& run);
  // Writes the result code, sweep count and final factor.
  void finish(RelaxRun& run) const;

 private:
  float tolerance_;
  int32_t max_sweeps_;
  int32_t window_;
  float omega_ = 1.3f;
  float best_ = 1.0e32f;
  int32_t best_sweep_ = 10000;
  float previous_ = 1.0e20f;
  int32_t rises_ = 0;
  int32_t sweeps_ = 0;
  int32_t code_ = kRelaxDone;
};

// `RELAX_MIN_CURVATURE`: Gauss-Seidel sweeps with adaptive over-relaxation.
void relax_min_curvature(int32_t nx, int32_t ny, float* grid, const int32_t* flags,
                         const float* records, float tolerance, int32_t max_sweeps, RelaxRun& run,
                         SweepOrder order = SweepOrder::Bands);

// Stall window of a sweep limit.
inline int32_t stall_window(int32_t max_sweeps) { return max_sweeps > 25 ? max_sweeps / 5 : 5; }

// ---- empty-node fill -------------------------------------------------------------------

// `FILL_LINE_GAPS`: closes the zero gaps of one line (leading zeros take the first
// nonzero value, inner gaps are interpolated, a trailing gap takes the last value).
void fill_line_gaps(std::span<float> line);

// `FILL_EMPTY_NODES`: gives every 0.0 node a value. Status 0; kNothingToFill when the
// grid has no nonzero value; kNoStageStorage (negative, grid untouched) when the work
// storage cannot be obtained, so that no caller can take an unfilled grid for a result.
int32_t fill_empty_nodes(int32_t nx, int32_t ny, float* grid);

// ---- coarse grid ---------------------------------------------------------------------

// `SOLVE_COARSE_GRID`: gathers every bucket at the nearest coarse node, fills and relaxes
// the coarse grid. Status 0, kNoStageStorage, or the fill's negative code.
int32_t solve_coarse_grid(MincWorkState& w);

// `BICUBIC_TILE`: the n x n Catmull-Rom tile of the patch from coarse node (I, J) to
// (I+1, J+1), 1-based, using nodes I-1..I+2 and J-1..J+2; element (u, v) at v*n + u
// is the value at (I + u/h, J + v/h).
void bicubic_tile(int32_t n, int32_t h, int32_t I, int32_t J, int32_t M, const float* coarse,
                  float* tile);

// `INTERPOLATE_COARSE_TO_PANEL`: start values of the panel whose first node is padded node
// (X+1, Y+1), written to w.panel. Returns 0, kCoarseMissesColumns or kCoarseMissesRows
// (the panel is then left as it was).
int32_t interpolate_coarse_to_panel(MincWorkState& w, int32_t X, int32_t Y);

}  // namespace qel::minc
