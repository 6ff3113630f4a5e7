// Closed bodies as vertex and face tables for the body-model tests, the work storage
// for them, and independent closed forms to check the computed fields against.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "modelling/bodies/body_faces.h"
#include "modelling/bodies/body_records.h"
#include "modelling/bodies/face_summation.h"

namespace qel::bodies::testing {

// Vertices (x east, y north, z up) and 1-based triangles counter-clockwise from outside.
struct Mesh {
  std::vector<double> vert;    // 3 per vertex
  std::vector<int32_t> faces;  // 3 per face, 1-based
  int32_t vertex_count() const { return static_cast<int32_t>(vert.size() / 3); }
  int32_t face_count() const { return static_cast<int32_t>(faces.size() / 3); }

  int32_t add_vertex(double x, double y, double z) {
    vert.insert(vert.end(), {x, y, z});
    return vertex_count();
  }
  // Adds the triangle turned so that its normal points away from `inside`.
  void add_outward(int32_t a, int32_t b, int32_t c, std::array<double, 3> inside) {
    auto v = [&](int32_t n, int i) { return vert[3 * (n - 1) + i]; };
    double e1[3], e2[3], centroid[3];
    for (int i = 0; i < 3; ++i) {
      e1[i] = v(b, i) - v(a, i);
      e2[i] = v(c, i) - v(a, i);
      centroid[i] = (v(a, i) + v(b, i) + v(c, i)) / 3.0 - inside[i];
    }
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double dot = n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2];
    if (dot >= 0.0) {
      faces.insert(faces.end(), {a, b, c});
    } else {
      faces.insert(faces.end(), {a, c, b});
    }
  }
  // Every face listed in the opposite turn.
  Mesh reversed() const {
    Mesh m = *this;
    for (size_t f = 0; f < m.faces.size(); f += 3) std::swap(m.faces[f + 1], m.faces[f + 2]);
    return m;
  }
  // Volume by the divergence theorem (positive for outward faces).
  double volume() const {
    double sum = 0.0;
    for (size_t f = 0; f < faces.size(); f += 3) {
      const double* a = &vert[3 * (faces[f] - 1)];
      const double* b = &vert[3 * (faces[f + 1] - 1)];
      const double* c = &vert[3 * (faces[f + 2] - 1)];
      sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
             a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sum / 6.0;
  }
};

// A box with two triangles per side.
inline Mesh box_mesh(double x0, double x1, double y0, double y1, double z0, double z1) {
  Mesh m;
  const double xs[2] = {x0, x1}, ys[2] = {y0, y1}, zs[2] = {z0, z1};
  int32_t id[2][2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) id[i][j][k] = m.add_vertex(xs[i], ys[j], zs[k]);
  const std::array<double, 3> mid = {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2};
  auto quad = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
    m.add_outward(a, b, c, mid);
    m.add_outward(a, c, d, mid);
  };
  for (int s = 0; s < 2; ++s) {
    quad(id[s][0][0], id[s][1][0], id[s][1][1], id[s][0][1]);  // x = const
    quad(id[0][s][0], id[1][s][0], id[1][s][1], id[0][s][1]);  // y = const
    quad(id[0][0][s], id[1][0][s], id[1][1][s], id[0][1][s]);  // z = const
  }
  return m;
}

// A cube of side `side` centred at (cx, cy, cz).
inline Mesh cube_mesh(double side, double cx, double cy, double cz) {
  const double h = side / 2;
  return box_mesh(cx - h, cx + h, cy - h, cy + h, cz - h, cz + h);
}

// An icosahedron subdivided `levels` times, vertices on the sphere (20·4^levels faces).
inline Mesh icosphere(int levels, double radius, double cx, double cy, double cz) {
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  std::vector<std::array<double, 3>> p = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                          {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                          {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<std::array<int, 3>> tri = {
      {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  auto unit = [](std::array<double, 3> v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return std::array<double, 3>{v[0] / l, v[1] / l, v[2] / l};
  };
  for (auto& v : p) v = unit(v);
  for (int level = 0; level < levels; ++level) {
    std::map<std::pair<int, int>, int> middle;
    auto mid = [&](int a, int b) {
      const auto key = std::minmax(a, b);
      auto it = middle.find(key);
      if (it != middle.end()) return it->second;
      p.push_back(
          unit({(p[a][0] + p[b][0]) / 2, (p[a][1] + p[b][1]) / 2, (p[a][2] + p[b][2]) / 2}));
      middle.emplace(key, static_cast<int>(p.size() - 1));
      return static_cast<int>(p.size() - 1);
    };
    std::vector<std::array<int, 3>> next;
    for (const auto& f : tri) {
      const int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    tri = std::move(next);
  }
  Mesh m;
  for (const auto& v : p) m.add_vertex(cx + radius * v[0], cy + radius * v[1], cz + radius * v[2]);
  for (const auto& f : tri) m.add_outward(f[0] + 1, f[1] + 1, f[2] + 1, {cx, cy, cz});
  return m;
}

// Bodies over one vertex and face table, with their property rows and index table.
struct BodySet {
  Mesh mesh;
  std::vector<std::array<float, 5>> props;  // k, Dr, Ir, Jr or Q, density
  std::vector<int32_t> idx = {0, 0};
  std::vector<float> prop_table;  // column-major (nbody, 5)
  std::vector<float> facesusc;

  void add(const Mesh& body, std::array<float, 5> prop) {
    const int32_t v0 = mesh.vertex_count();
    mesh.vert.insert(mesh.vert.end(), body.vert.begin(), body.vert.end());
    for (int32_t n : body.faces) mesh.faces.push_back(n + v0);
    props.push_back(prop);
    idx.push_back(idx[idx.size() - 2] + body.vertex_count());
    idx.push_back(idx[idx.size() - 2] + body.face_count());
    facesusc.insert(facesusc.end(), body.face_count(), prop[0]);
  }
  int32_t nbody() const { return static_cast<int32_t>(props.size()); }
  BodyModel model() {
    prop_table.assign(5 * props.size(), 0.0F);
    for (size_t b = 0; b < props.size(); ++b)
      for (int c = 0; c < 5; ++c) prop_table[b + c * props.size()] = props[b][c];
    BodyModel m;
    m.nbody = nbody();
    m.prop = prop_table.data();
    m.idx = idx.data();
    m.nvtot = mesh.vertex_count();
    m.vert = mesh.vert.data();
    m.nftot = mesh.face_count();
    m.faces = mesh.faces.data();
    m.ibase = 1;
    m.facesusc = facesusc.data();
    return m;
  }
};

// Work storage for records of `nbody` bodies of up to `nfmax` faces.
struct Work {
  std::vector<double> w1, w2;
  BodyRecords records;
  Work(int32_t nbody, int32_t nfmax)
      : w1(BodyRecords::face_storage(nbody, nfmax)), w2(BodyRecords::edge_storage(nfmax)) {
    records = {nbody, nfmax, w1.data(), w2.data()};
  }
};

// Field of one body magnetised with surface densities from `ambient` at the point p,
// the point being the origin of the records.
inline BodyField field_of(const Mesh& mesh, std::array<float, 5> prop, const Ambient& ambient,
                          std::array<double, 3> p) {
  BodySet set;
  set.add(mesh, prop);
  const BodyModel model = set.model();
  Work work(1, mesh.face_count());
  setup_body_faces(model, 0, ambient, {p[0], p[1], p[2]}, work.records);
  SumSlots slots;
  BodyField out;
  EXPECT_TRUE(sum_body_faces(work.records, 0, mesh.face_count(), -1, 0, 0, 0, slots, out));
  return out;
}

// A magnetisation of strength m along the unit vector t, with no remanence: k = 1 in an
// ambient field of strength m.
inline Ambient magnetised(double m, Ned t) { return {m, t}; }

// Cancellation-free ln(a + r) for r = |(a, b, c)|; 0·ln 0 counts as 0 by the callers.
inline double log_plus(double a, double b, double c) {
  const double r = std::sqrt(a * a + b * b + c * c);
  if (a >= 0) return std::log(a + r);
  const double num = b * b + c * c;
  return num > 0 ? std::log(num / (r - a)) : 0.0;
}

// Vertical attraction (mGal, down positive, G = 6.67e-3 in g/cm3, m, mGal) of the box
// [x0,x1]×[y0,y1] with depths [d0,d1] (down positive) relative to the point: the prism
// formula of Nagy.
inline double prism_gravity(double g, double rho, double x0, double x1, double y0, double y1,
                            double d0, double d1) {
  const double xs[2] = {x0, x1}, ys[2] = {y0, y1}, ds[2] = {d0, d1};
  double sum = 0.0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        const double x = xs[i], y = ys[j], z = ds[k];
        const double r = std::sqrt(x * x + y * y + z * z);
        const double sign = ((i + j + k) % 2 == 0) ? 1.0 : -1.0;
        double term = 0.0;
        if (x != 0) term += x * log_plus(y, x, z);
        if (y != 0) term += y * log_plus(x, y, z);
        if (z != 0 && r > 0) term -= z * std::atan(x * y / (z * r));
        sum += sign * term;
      }
  return g * rho * sum;
}

// Solid angle of the rectangle [x0,x1]×[y0,y1] at depth d (> 0) below the point.
inline double rectangle_solid_angle(double x0, double x1, double y0, double y1, double d) {
  const double xs[2] = {x0, x1}, ys[2] = {y0, y1};
  double sum = 0.0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const double r = std::sqrt(xs[i] * xs[i] + ys[j] * ys[j] + d * d);
      sum += ((i + j) % 2 == 0 ? 1.0 : -1.0) * std::atan(xs[i] * ys[j] / (d * r));
    }
  return sum;
}

// A box as six quadrilaterals (x east, y north, z up), corners counter-clockwise from
// outside.
struct QuadBox {
  std::vector<double> vert;
  std::vector<int32_t> faces;
  QuadBox(double x0, double x1, double y0, double y1, double z0, double z1,
          bool clockwise = false) {
    const double xs[2] = {x0, x1}, ys[2] = {y0, y1}, zs[2] = {z0, z1};
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) vert.insert(vert.end(), {xs[i], ys[j], zs[k]});
    auto id = [](int i, int j, int k) { return 1 + i + 2 * j + 4 * k; };
    // Each listed counter-clockwise seen from outside.
    const int32_t quads[6][4] = {
        {id(0, 0, 1), id(1, 0, 1), id(1, 1, 1), id(0, 1, 1)},  // top
        {id(0, 0, 0), id(0, 1, 0), id(1, 1, 0), id(1, 0, 0)},  // bottom
        {id(0, 0, 0), id(1, 0, 0), id(1, 0, 1), id(0, 0, 1)},  // south
        {id(0, 1, 0), id(0, 1, 1), id(1, 1, 1), id(1, 1, 0)},  // north
        {id(0, 0, 0), id(0, 0, 1), id(0, 1, 1), id(0, 1, 0)},  // west
        {id(1, 0, 0), id(1, 1, 0), id(1, 1, 1), id(1, 0, 1)},  // east
    };
    for (const auto& q : quads) {
      if (clockwise) {
        faces.insert(faces.end(), {q[0], q[3], q[2], q[1]});
      } else {
        faces.insert(faces.end(), {q[0], q[1], q[2], q[3]});
      }
    }
  }
};

// A 100 m cube whose top lies 50 m down.
inline const QuadBox kCube(-50, 50, -50, 50, -150, -50);

}  // namespace qel::bodies::testing
