#include "numerics/line_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qel {

namespace {

struct Vertex {
  double x, y, v;
};

Vertex phantom(const Vertex& end, const Vertex& inner) {
  return {2.0 * end.x - inner.x, 2.0 * end.y - inner.y, 2.0 * end.v - inner.v};
}

double chord(const Vertex& a, const Vertex& b) { return std::hypot(b.x - a.x, b.y - a.y); }

constexpr double kMinSegment = 1.0e-4;
constexpr double kSampleSlack = static_cast<double>(1.0e-4f);

struct Rules {
  double spacing;         // ground spacing
  double keep_distance;   // thinning: a vertex closer than this to the last kept is dropped
  double close_distance;  // first and last closer than this: a closed line
  bool twin;              // single-precision routine: its own count rule and length sums
  double out_factor;      // ground distance -> reported spacing
  double scale_q;         // the twin's count divisor S q / 100
};

// Cubic in the chord length through A and B whose slope is continuous across vertices.
struct Piece {
  double tangent, c2, c3;
};
Piece piece(double a_prev, double a, double b, double b_next, double hp, double h, double hn) {
  const double s_prev = (a - a_prev) / hp, s_cur = (b - a) / h, s_next = (b_next - b) / hn;
  const double c2 = (s_cur - s_prev) / (hp + h);
  const double c2n = (s_next - s_cur) / (h + hn);
  return {(hp * s_cur + h * s_prev) / (hp + h), c2, (c2n - c2) / h};
}
double eval(double a, const Piece& p, double u, double h) {
  return a + p.tangent * u + p.c2 * u * u + p.c3 * u * u * (u - h);
}

template <typename T>
int32_t resample(int32_t n_in, const LineArrays<T>& a, const Rules& r) {
  const size_t room =
      std::min({a.x.size(), a.y.size(), a.v.size(), a.xw.size(), a.yw.size(), a.vw.size()});
  if (n_in < 2 || !(r.spacing > 0.0) || room < 2) return 0;
  const size_t n = std::min(static_cast<size_t>(n_in), room);

  const double offset =
      (a.xw[0] != 0 && a.vw[0] == kStartOffsetMarker) ? static_cast<double>(a.xw[0]) : 0.0;

  auto at = [&](size_t i) {
    return Vertex{static_cast<double>(a.x[i]), static_cast<double>(a.y[i]),
                  static_cast<double>(a.v[i])};
  };
  auto store = [&](size_t i, const Vertex& p) {
    a.x[i] = static_cast<T>(p.x);
    a.y[i] = static_cast<T>(p.y);
    a.v[i] = static_cast<float>(p.v);
  };

  const Vertex first = at(0), last = at(n - 1);
  const bool closed = chord(first, last) < r.close_distance;

  size_t k = 1;
  for (size_t i = 1; i < n; ++i) {
    if (chord(at(k - 1), at(i)) >= r.keep_distance) store(k++, at(i));
  }
  if (k < 2) return 0;
  store(k - 1, closed ? first : last);

  std::vector<Vertex> p(k);
  for (size_t i = 0; i < k; ++i) p[i] = at(i);
  std::vector<double> seg(k - 1);
  double total = 0.0;
  for (size_t i = 0; i + 1 < k; ++i) {
    seg[i] = r.twin ? static_cast<double>(static_cast<float>(chord(p[i], p[i + 1])))
                    : chord(p[i], p[i + 1]);
    total += seg[i];
  }
  // An offset before the start or beyond the end leaves nothing to sample.
  if (!(offset >= 0.0) || !(offset < total)) return 0;
  const double length = total - offset;

  double count_d;
  if (r.twin) {
    count_d = std::round(100.0 * length / r.scale_q) + 1.0;
    if (count_d < 4.0) return 0;
  } else {
    count_d = std::max(static_cast<double>(k), std::round(length / r.spacing) + 1.0);
  }
  const size_t samples = static_cast<size_t>(
      std::min({count_d, static_cast<double>(kMaxLineSamples), static_cast<double>(room)}));
  const double d = length / static_cast<double>(samples - 1);

  size_t written = 0;
  auto write = [&](const Vertex& s) {
    a.xw[written] = static_cast<T>(s.x);
    a.yw[written] = static_cast<T>(s.y);
    a.vw[written] = static_cast<float>(s.v);
    ++written;
  };

  const Vertex before = closed ? p[k - 2] : phantom(p[0], p[1]);
  const Vertex after = closed ? p[1] : phantom(p[k - 1], p[k - 2]);
  size_t index = 0;
  if (offset == 0.0) {
    write(p[0]);
    index = 1;
  }
  double start = 0.0;
  for (size_t j = 0; j + 1 < k && written < samples; ++j) {
    const Vertex& pa = p[j];
    const Vertex& pb = p[j + 1];
    const Vertex& prev = j == 0 ? before : p[j - 1];
    const Vertex& next = j + 2 == k ? after : p[j + 2];
    const double h = std::max(seg[j], kMinSegment);
    const double hp = std::max(chord(prev, pa), kMinSegment);
    const double hn = std::max(chord(pb, next), kMinSegment);
    const Piece px = piece(prev.x, pa.x, pb.x, next.x, hp, h, hn);
    const Piece py = piece(prev.y, pa.y, pb.y, next.y, hp, h, hn);
    const Piece pv = piece(prev.v, pa.v, pb.v, next.v, hp, h, hn);
    while (written < samples) {
      const double u = offset + static_cast<double>(index) * d - start;
      if (u > h) break;
      if (u >= -kSampleSlack)
        write({eval(pa.x, px, u, h), eval(pa.y, py, u, h), eval(pa.v, pv, u, h)});
      ++index;
    }
    start += seg[j];
  }
  if (written < samples) write(p[k - 1]);

  const double spacing = d * r.out_factor;
  for (size_t i = 0; i < written; ++i) {
    a.x[i] = a.xw[i];
    a.y[i] = a.yw[i];
    a.v[i] = a.vw[i];
    a.vw[i] = static_cast<float>(static_cast<double>(i) * spacing);
  }
  return static_cast<int32_t>(written);
}

}  // namespace

int32_t interp_line(int32_t n, const LineArrays<double>& a, float q, float scale) {
  const double e = scale > 0.0f ? static_cast<double>(q / 100.0f * scale) : static_cast<double>(q);
  const Rules r{e, e / 100.0, e / 10.0, false, scale > 0.0f ? 100.0 / scale : 1.0, 0.0};
  return resample(n, a, r);
}

int32_t interp_line_4(int32_t n, const LineArrays<float>& a, float q, float scale) {
  if (!(scale > 0.0f)) return 0;
  const double s = scale, qd = q;
  const Rules r{qd * s / 100.0, 0.01 * qd * s, 0.001 * s, true, 100.0 / s, s * qd};
  return resample(n, a, r);
}

}  // namespace qel
