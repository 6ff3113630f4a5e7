#include "render/masks/contour_mask.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "common/work_memory.h"
#include "gridio/grid_output.h"
#include "numerics/polygons.h"
#include "render/masks/grid_value_mask.h"
#include "render/masks/mask_grid_access.h"
#include "render/point_values/local_quadratic_values.h"

namespace qel::render {

namespace {

constexpr int32_t kHeaderBody = 22;
constexpr int32_t kPointBytes = 12;
constexpr float kRemoved = -1.0E32f;

// One contour as read: its points as stored and their positions in map coordinates.
struct Contour {
  std::vector<float> xyz;  // x, y, z of each point
  std::vector<double> x, y;
  std::vector<bool> removed;
  size_t size() const { return x.size(); }
};

// Marks the points to remove; returns the status of the decision.
using Decide = std::function<int32_t(Contour&)>;

struct HeaderRecord {
  int32_t a = 0, npts = 0, b = 0;
  char label[10] = {};
};

class ContourCopy {
 public:
  ContourCopy(ByteFile& in, ByteFile& out) : in_(in), out_(out) {}

  // 0 when the input was copied to its end (or its end record); -1 for a record whose
  // framing does not match its length or that the input cuts short, or a failed write.
  int32_t run(const Decide& decide, int32_t& decide_status) {
    bool relative = false;
    double x_west = 0, y_south = 0;
    for (;;) {
      int32_t lead;
      const int64_t got = in_.read_some(&lead, 4);
      if (got == 0) return 0;  // the input ends between records
      HeaderRecord h;
      int32_t trail;
      if (got != 4 || lead != kHeaderBody || !in_.read(&h.a, 4) || !in_.read(&h.npts, 4) ||
          !in_.read(&h.b, 4) || !in_.read(h.label, 10) || !in_.read(&trail, 4) ||
          trail != kHeaderBody)
        return -1;
      if (h.npts < 1) {
        if (!write_header(h, h.npts)) return -1;
        if (h.npts < 0) return 0;
        // File header: the extents follow, as 64-bit offsets of relative points or in the
        // older absolute form of 32-bit values.
        int32_t m, t;
        if (!in_.read(&m, 4) || (m != 16 && m != 32)) return -1;
        uint8_t extents[32];
        if (!in_.read(extents, static_cast<size_t>(m)) || !in_.read(&t, 4) || t != m) return -1;
        relative = m == 32;
        if (relative) {
          std::memcpy(&x_west, extents, 8);
          std::memcpy(&y_south, extents + 16, 8);
        }
        if (!put(&t, 4) || !put(extents, static_cast<size_t>(m)) || !put(&t, 4)) return -1;
        continue;
      }
      // The point count comes from the file: its framing and what is left of the file
      // must agree with it before anything is allocated.
      const int64_t bytes = int64_t{kPointBytes} * h.npts;
      int32_t m;
      if (!in_.read(&m, 4) || m != bytes || in_.size() - in_.tell() < bytes + 4) return -1;
      Contour c;
      const size_t n = static_cast<size_t>(h.npts);
      c.xyz.resize(3 * n);
      if (!in_.read(c.xyz.data(), static_cast<size_t>(bytes)) || !in_.read(&m, 4) || m != bytes)
        return -1;
      c.x.resize(n);
      c.y.resize(n);
      c.removed.assign(n, false);
      for (size_t i = 0; i < n; ++i) {
        c.x[i] = relative ? c.xyz[3 * i] + x_west : c.xyz[3 * i];
        c.y[i] = relative ? c.xyz[3 * i + 1] + y_south : c.xyz[3 * i + 1];
      }
      decide_status = decide(c);
      if (!write_pieces(h, c)) return -1;
    }
  }

 private:
  bool put(const void* data, size_t count) { return out_.write(data, count); }

  bool write_header(const HeaderRecord& h, int32_t npts) {
    return put(&kHeaderBody, 4) && put(&h.a, 4) && put(&npts, 4) && put(&h.b, 4) &&
           put(h.label, 10) && put(&kHeaderBody, 4);
  }

  bool write_points(const HeaderRecord& h, const float* xyz, int32_t count) {
    const int32_t bytes = kPointBytes * count;
    return write_header(h, count) && put(&bytes, 4) && put(xyz, static_cast<size_t>(bytes)) &&
           put(&bytes, 4);
  }

  // Unchanged when no point was removed; otherwise every run of at least 5 points left,
  // points that were dummies on input breaking runs too.
  bool write_pieces(const HeaderRecord& h, Contour& c) {
    const size_t n = c.size();
    if (std::find(c.removed.begin(), c.removed.end(), true) == c.removed.end())
      return write_points(h, c.xyz.data(), h.npts);
    for (size_t i = 0; i < n; ++i)
      if (c.removed[i]) c.xyz[3 * i + 2] = kRemoved;
    for (size_t i = 0; i < n;) {
      if (!(c.xyz[3 * i + 2] > -1.0E30f)) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < n && c.xyz[3 * end + 2] > -1.0E30f) ++end;
      if (end - i >= 5 && !write_points(h, &c.xyz[3 * i], static_cast<int32_t>(end - i)))
        return false;
      i = end;
    }
    return true;
  }

  ByteFile& in_;
  ByteFile& out_;
};

int32_t copy_contours(const std::string& infile, const std::string& outfile,
                      const std::vector<std::string>& other_inputs, const Decide& decide) {
  ByteFile in;
  if (!in.open(to_path(infile), ByteFile::Mode::Read)) return -1;
  // Writing over an input would destroy what is still to be read.
  for (const std::string& name : other_inputs)
    if (same_file(to_path(name), to_path(outfile))) return -1;
  if (same_file(to_path(infile), to_path(outfile))) return -1;
  NewGridFile out;
  if (!out.create(to_path(outfile))) return -1;
  int32_t decide_status = 0;
  if (ContourCopy(in, out.file()).run(decide, decide_status) != 0) return -1;
  out.keep();
  return decide_status;
}

}  // namespace

int32_t contour_mask_polygon(const std::string& infile, const std::string& outfile, int32_t mode,
                             const MaskPolygon& polygon) {
  if (infile.empty() || outfile.empty()) return -1;
  // The inside result (-1 inside, 0 outside) is compared with 1 - mode.
  const int32_t remove_when = 1 - mode;
  return copy_contours(infile, outfile, {}, [&](Contour& c) {
    for (size_t i = 0; i < c.size(); ++i) {
      const int32_t inside =
          point_in_polygon(c.x[i], c.y[i], polygon.n, polygon.table, polygon.tolerance) ? -1 : 0;
      if (inside == remove_when) c.removed[i] = true;
    }
    return 0;
  });
}

int32_t contour_mask_grid(int32_t op, const std::string& infile, const std::string& outfile,
                          const std::string& gridfile, const Ihdr& ih, const Dhdr& dh) {
  if (infile.empty() || outfile.empty() || gridfile.empty()) return -1;
  ByteFile gf;
  if (!open_mask_grid(to_path(gridfile), ByteFile::Mode::Read, ih, gf)) return -1;
  const int32_t nx = ih[ih::NX], ny = ih[ih::NY];
  const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  auto grid = try_alloc_work<float>(cells);
  if (!grid || !gf.read_at(512, grid.get(), cells * 4)) return -1;
  gf.close();
  if (ih[ih::SENSE] == -2) {
    // The sampling takes the south row first.
    for (int32_t i = 0; i < ny / 2; ++i)
      std::swap_ranges(grid.get() + static_cast<size_t>(i) * nx,
                       grid.get() + static_cast<size_t>(i + 1) * nx,
                       grid.get() + static_cast<size_t>(ny - 1 - i) * nx);
  }
  const MaskOperation operation(op, dh[dh::DUMMY], dh[dh::HIST_LO], dh[dh::HIST_HI]);
  const std::span<const float> values(grid.get(), cells);
  return copy_contours(infile, outfile, {gridfile}, [&](Contour& c) {
    std::vector<float> z(c.size(), kRemoved);
    const int32_t status = geoval(values, ih, dh, static_cast<int32_t>(c.size()), c.x, c.y, z);
    for (size_t i = 0; i < c.size(); ++i)
      if (operation.removes(z[i])) c.removed[i] = true;
    return status;
  });
}

}  // namespace qel::render
