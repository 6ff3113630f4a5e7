// Scattered-data records of the gridding drivers, the extent scan of a rotated frame, and
// the unnamed work files of the minimum-curvature stages.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/work_memory.h"
#include "gridio/file_names.h"
#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

namespace {

// Records read per block: a block of about 64 KiB, at least one record.
constexpr int64_t kBlockBytes = 65536;

}  // namespace

ScatteredRecords::ScatteredRecords(ByteFile& file, const RecordLayout& layout)
    : file_(file), layout_(layout), record_bytes_(layout.record_bytes()) {
  if (layout_.nval < 1 || layout_.valcol < 1 || layout_.valcol > layout_.nval) return;
  const int64_t per_block = std::max<int64_t>(1, kBlockBytes / record_bytes_);
  block_bytes_ = per_block * record_bytes_;
  buffer_ = try_alloc_work<unsigned char>(static_cast<size_t>(block_bytes_));
}

bool ScatteredRecords::fill_block() {
  const int64_t got =
      file_.read_some_at(file_offset_, buffer_.get(), static_cast<size_t>(block_bytes_));
  if (got <= 0) return false;
  have_ = got - got % record_bytes_;
  file_offset_ += have_;
  at_ = 0;
  return have_ > 0;
}

bool ScatteredRecords::next(ScatteredPoint& point) {
  if (!buffer_) return false;
  const int64_t value_offset = (layout_.xy_double ? 16 : 8) + 4 * int64_t{layout_.valcol - 1};
  for (;;) {
    if (at_ >= have_ && !fill_block()) return false;
    const unsigned char* rec = buffer_.get() + at_;
    at_ += record_bytes_;
    if (layout_.xy_double) {
      std::memcpy(&point.x, rec, 8);
      std::memcpy(&point.y, rec + 8, 8);
    } else {
      float x, y;
      std::memcpy(&x, rec, 4);
      std::memcpy(&y, rec + 4, 4);
      point.x = x;
      point.y = y;
    }
    std::memcpy(&point.z, rec + value_offset, 4);
    if (point.z == layout_.dummy) continue;
    if (layout_.transform == 2 && !(point.z > 0.0f)) continue;
    // A NaN or infinite coordinate or value would spread through the whole relaxation.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) continue;
    return true;
  }
}

DataExtents data_extents(ByteFile& file, const RecordLayout& layout, float phi, float sin_phi,
                         float cos_phi, double cx, double cy, double sx, double sy,
                         int32_t& status) {
  DataExtents e;
  ScatteredRecords records(file, layout);
  status = records.ok() ? 0 : kNoExtent;
  const bool rotated = is_rotated(phi);
  const double s = sin_phi, c = cos_phi;
  ScatteredPoint pt;
  while (records.next(pt)) {
    double u, v;
    if (rotated) {
      u = (c * (pt.x - cx) + s * (pt.y - cy)) / sx;
      v = (-s * (pt.x - cx) + c * (pt.y - cy)) / sy;
    } else {
      u = (pt.x - cx) / sx;
      v = (pt.y - cy) / sy;
    }
    if (u < e.umin) e.umin = u;
    if (u > e.umax) e.umax = u;
    if (v < e.vmin) e.vmin = v;
    if (v > e.vmax) e.vmax = v;
  }
  return e;
}

bool open_scratch(ByteFile& file) {
  const auto path = temp_file_name("", "~minc");
  if (!path) return false;
  const bool opened = file.open(*path, ByteFile::Mode::Update);
  std::error_code ec;
  std::filesystem::remove(*path, ec);
  return opened;
}

void set_frame(MincWorkState& w, int32_t nx, int32_t ny, int32_t R) {
  w.nx = nx;
  w.ny = ny;
  w.NXP = nx + 4;
  w.NYP = ny + 4;
  w.R = R;
  w.R2 = 2 * R + 1;
  w.MC = nx + 2 * R;
  w.MR = ny + 2 * R;
}

bool obtain_node_storage(MincWorkState& w, int64_t n) {
  w.records.reset();
  w.flags.reset();
  w.record_nodes = 0;
  w.records = try_alloc_work<float>(static_cast<size_t>(n) * 6);
  w.flags = try_alloc_work<int32_t>(static_cast<size_t>(n));
  if (!w.records || !w.flags) {
    w.records.reset();
    w.flags.reset();
    return false;
  }
  w.record_nodes = n;
  return true;
}

}  // namespace qel::minc
