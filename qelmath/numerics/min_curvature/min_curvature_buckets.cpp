// Panel data buckets: one pass over the scattered data files every point into the bucket
// of its panel and of the lower neighbours whose overlap covers it; full buckets go to
// the bucket scratch file as linked records, so memory stays fixed whatever the count.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/work_memory.h"
#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

namespace {

int64_t record_offset(int32_t r, int32_t K) { return int64_t{r - 1} * (16 + 12 * int64_t{K}); }

// Section (or tier) of a padded coordinate and its fraction within it.
struct Slot {
  int32_t index;
  float fraction;
};
Slot locate(float p, float base, int32_t step, int32_t count) {
  const float rel = p / static_cast<float>(step);
  Slot s{static_cast<int32_t>(std::trunc(base + rel)), 0.0f};
  s.fraction = rel - static_cast<float>(s.index - 1);
  if (s.index > count) {
    s.index = count;
    s.fraction = 1.0f;
  } else if (s.index <= 0) {
    s.index = 1;
    s.fraction = -1.0f;
  }
  return s;
}

}  // namespace

float forward_transform(float z, int32_t transform) {
  if (transform == 2) return std::log(z);
  if (transform == 3) {
    if (z > 1.0f) return std::log(z) + 1.0f;
    if (z < -1.0f) return -(std::log(-z) + 1.0f);
  }
  return z;
}

bool write_bucket_record(ByteFile& f, int32_t r, int32_t link, int32_t K, int32_t n,
                         const float* points) {
  const int32_t head[4] = {link, n, r, r};
  const int64_t at = record_offset(r, K);
  if (!f.write_at(at, head, sizeof head)) return false;
  return n == 0 || f.write_at(at + 16, points, static_cast<size_t>(n) * 12);
}

int32_t sort_data_to_panels(MincWorkState& w, ByteFile& data, const RecordLayout& layout,
                            double cell, double xo, double yo) {
  w.ndata = 0;
  w.zmin = 1.0e32f;
  w.zmax = -1.0e32f;
  w.nrecords = 0;

  const int32_t panels = w.S * w.T;
  const size_t K = static_cast<size_t>(w.K);
  auto buckets = try_alloc_work<float>(K * 3 * static_cast<size_t>(panels));
  ScatteredRecords records(data, layout);
  if (!buckets || !records.ok() || panels < 1 || w.K < 1) return kNoData;
  std::vector<int32_t> current(static_cast<size_t>(panels));
  std::vector<int32_t> count(static_cast<size_t>(panels), 0);
  for (int32_t b = 1; b <= panels; ++b) current[static_cast<size_t>(b - 1)] = b;
  int32_t next_free = panels + 1;
  bool write_failed = false;

  const double umin = xo - 2 * cell + 0.01 * cell;
  const double umax = xo + (w.NXP - 1) + 4 * cell - 0.01 * cell;
  const double vmin = yo - 2 * cell + 0.01 * cell;
  const double vmax = yo + (w.NYP - 1) + 4 * cell - 0.01 * cell;
  const int32_t step_x = w.C - w.V, step_y = w.RB - w.V;
  const float tx = (static_cast<float>(w.V) - 0.1f) / static_cast<float>(step_x);
  const float ty = (static_cast<float>(w.V) - 0.1f) / static_cast<float>(step_y);
  const float bx = 1.0f - 1.005f / static_cast<float>(step_x);
  const float by = 1.0f - 1.005f / static_cast<float>(step_y);
  const bool rotated = is_rotated(w.phi);
  const double sn = w.sin_phi, cs = w.cos_phi;

  const auto put = [&](int32_t s, int32_t t, float p, float q, float z) {
    const size_t b = static_cast<size_t>((t - 1) * w.S + s - 1);
    float* slot = buckets.get() + (b * K + static_cast<size_t>(count[b])) * 3;
    slot[0] = p;
    slot[1] = q;
    slot[2] = z;
    if (++count[b] == w.K) {
      if (!write_bucket_record(w.bucket_file, current[b], next_free, w.K, w.K,
                               buckets.get() + b * K * 3))
        write_failed = true;
      current[b] = next_free++;
      count[b] = 0;
    }
  };

  ScatteredPoint pt;
  while (records.next(pt)) {
    double u, v;
    if (rotated) {
      u = (cs * (pt.x - w.x0) + sn * (pt.y - w.y0)) / w.dx;
      v = (-sn * (pt.x - w.x0) + cs * (pt.y - w.y0)) / w.dy;
    } else {
      u = (pt.x - w.x0) / w.dx;
      v = (pt.y - w.y0) / w.dy;
    }
    if (u < umin || u > umax || v < vmin || v > vmax) continue;
    const float z = forward_transform(pt.z, layout.transform);
    if (z < w.zmin) w.zmin = z;
    if (z > w.zmax) w.zmax = z;
    const float p = static_cast<float>((u - xo) / cell + 3.0);
    const float q = static_cast<float>((v - yo) / cell + 3.0);
    const Slot sx = locate(p, bx, step_x, w.S);
    const Slot sy = locate(q, by, step_y, w.T);
    ++w.ndata;
    put(sx.index, sy.index, p, q, z);
    if (sy.fraction <= ty && sy.index > 1) put(sx.index, sy.index - 1, p, q, z);
    if (sy.fraction <= ty && sx.fraction <= tx && sx.index > 1 && sy.index > 1)
      put(sx.index - 1, sy.index - 1, p, q, z);
    if (sx.fraction <= tx && sx.index > 1) put(sx.index - 1, sy.index, p, q, z);
  }

  for (int32_t b = 0; b < panels; ++b) {
    const size_t i = static_cast<size_t>(b);
    if (!write_bucket_record(w.bucket_file, current[i], 0, w.K, count[i],
                             buckets.get() + i * K * 3))
      write_failed = true;
  }
  w.nrecords = next_free - 1;
  // A bucket that could not be written would silently lose its points.
  if (write_failed) return kNoData;
  return w.ndata > 0 ? 0 : kNoData;
}

int64_t read_bucket_chain(MincWorkState& w, int32_t b,
                          const std::function<void(const BucketPoint&)>& visit) {
  if (!w.bucket_buffer) return kNoStageStorage;
  int64_t total = 0;
  int32_t r = b;
  for (int32_t hops = 0; r != 0; ++hops) {
    if (r < 1 || r > w.nrecords || hops >= w.nrecords) return kNoStageStorage;
    int32_t head[4];
    const int64_t at = record_offset(r, w.K);
    if (!w.bucket_file.read_at(at, head, sizeof head)) return kNoStageStorage;
    const int32_t n = head[1];
    if (n < 0 || n > w.K) return kNoStageStorage;
    if (n > 0 &&
        !w.bucket_file.read_at(at + 16, w.bucket_buffer.get(), static_cast<size_t>(n) * 12))
      return kNoStageStorage;
    for (int32_t k = 0; k < n; ++k) {
      const float* v = w.bucket_buffer.get() + 3 * k;
      visit(BucketPoint{v[0], v[1], v[2]});
    }
    total += n;
    r = head[0];
  }
  return total;
}

}  // namespace qel::minc
