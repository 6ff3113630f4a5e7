#include "modelling/bodies/body_faces.h"

#include <cmath>

#include "numerics/cross_product.h"

namespace qel::bodies {

Ambient ambient_field(float field, float incl, float decl) {
  const double i = static_cast<double>(incl) * kDegree;
  const double d = static_cast<double>(decl) * kDegree;
  return {static_cast<double>(field),
          {std::cos(i) * std::cos(d), std::cos(i) * std::sin(d), std::sin(i)}};
}

Remanence remanence_of(const BodyModel& model, int b, double f) {
  const double dr = static_cast<double>(model.prop_of(b, kRemDeclination)) * kDegree;
  const double ir = static_cast<double>(model.prop_of(b, kRemInclination)) * kDegree;
  const float k = model.prop_of(b, kSusceptibility);
  const float value = model.prop_of(b, kRemanenceOrRatio);
  Remanence rem;
  // Q·k is formed in single precision before F widens it, as stored models expect.
  rem.jr = k == 0.0F ? static_cast<double>(value) : static_cast<double>(value * k) * f;
  // A positive remanence inclination points up.
  rem.r = {std::cos(ir) * std::cos(dr), std::cos(ir) * std::sin(dr), -std::sin(ir)};
  return rem;
}

namespace {

Ned magnetisation(double k, const Ambient& ambient, const Remanence& rem) {
  const double fk = ambient.f * k;
  return {fk * ambient.t.n + rem.jr * rem.r.n, fk * ambient.t.e + rem.jr * rem.r.e,
          fk * ambient.t.d + rem.jr * rem.r.d};
}

// Fills the records of body b; `susceptibility(f)` gives the induced part's
// susceptibility of global face f.
template <typename Susceptibility>
void setup_faces(const BodyModel& model, int b, const Ambient& ambient, const Remanence& rem,
                 const Origin& origin, const BodyRecords& records,
                 Susceptibility&& susceptibility) {
  const int32_t nf = model.face_count(b);
  const double rho = static_cast<double>(model.prop_of(b, kDensity));
  for (int32_t j = 0; j < nf; ++j) {
    const int32_t f = model.faces_before(b) + j;
    double* face = records.face(b, j);
    const double* va = model.vertex(model.vertex_of(f, 0));
    const double* vb = model.vertex(model.vertex_of(f, 1));
    const double* vc = model.vertex(model.vertex_of(f, 2));
    face[CX] = (va[0] + vb[0] + vc[0]) / 3.0 - origin.x1;
    face[CY] = (va[1] + vb[1] + vc[1]) / 3.0 - origin.y1;
    face[CZ] = (va[2] + vb[2] + vc[2]) / 3.0 - origin.z1;

    // North, east, down relative to the origin.
    const double ya = va[1] - origin.y1, xa = va[0] - origin.x1, da = origin.z1 - va[2];
    const double yb = vb[1] - origin.y1, xb = vb[0] - origin.x1, db = origin.z1 - vb[2];
    const double yc = vc[1] - origin.y1, xc = vc[0] - origin.x1, dc = origin.z1 - vc[2];
    const CrossProduct n = cross_product(yb - ya, xb - xa, db - da, yc - ya, xc - xa, dc - da);
    if (!(n.length > 0.0)) {
      face[AREA2] = 0.0;
      continue;
    }
    face[NORMAL_N] = n.c1 / n.length;
    face[NORMAL_E] = n.c2 / n.length;
    face[NORMAL_D] = n.c3 / n.length;

    double p = 0.5 * ((db - dc) * xa + (dc - da) * xb + (da - db) * xc);
    double q = 0.5 * ((yb - yc) * da + (yc - ya) * db + (ya - yb) * dc);
    double r = 0.5 * ((xb - xc) * ya + (xc - xa) * yb + (xa - xb) * yc);
    const double len = std::sqrt(p * p + q * q + r * r);
    if (len == 0.0) {
      face[AREA2] = 0.0;
      continue;
    }
    p /= len;
    q /= len;
    r /= len;
    face[AREA2] = n.length;

    const double h = std::sqrt(p * p + q * q);
    const double cs = h == 0.0 ? 0.0 : p / h;
    const double sn = h == 0.0 ? 1.0 : q / h;
    const Ned m = magnetisation(susceptibility(f), ambient, rem);
    face[RHO] = rho;
    face[SIGMA0] = p * m.n + q * m.e + r * m.d;
    face[SIGMA] = face[SIGMA0];
    face[W0] = p * ya + q * xa + r * da;
    face[P] = p;
    face[Q] = q;
    face[CS] = cs;
    face[SN] = sn;
    face[R] = r;
    face[H] = h;

    // Corners in the face plane: u along strike, v up the dip.
    const double ys[4] = {ya, yb, yc, ya};
    const double xs[4] = {xa, xb, xc, xa};
    const double ds[4] = {da, db, dc, da};
    for (int k = 0; k < 4; ++k) {
      double* e = records.edge(j, k);
      e[EU] = ys[k] * sn - xs[k] * cs;
      e[EV] = -(ys[k] * cs + xs[k] * sn) * r + ds[k] * h;
    }
    // Edge directions, normalised so that the v component is never negative.
    for (int k = 0; k < 3; ++k) {
      double* e = records.edge(j, k);
      const double* next = records.edge(j, k + 1);
      const double du = next[EU] - e[EU];
      const double dv = next[EV] - e[EV];
      if (dv == 0.0) {
        e[EC] = 0.0;
        e[ES] = 1.0;
      } else if (du == 0.0) {
        e[EC] = 1.0;
        e[ES] = 0.0;
      } else {
        const double t = du / dv;
        e[EC] = 1.0 / std::sqrt(t * t + 1.0);
        e[ES] = t * e[EC];
      }
    }
  }
}

}  // namespace

Remanence setup_body_faces(const BodyModel& model, int b, const Ambient& ambient,
                           const Origin& origin, const BodyRecords& records) {
  const Remanence rem = remanence_of(model, b, ambient.f);
  const double k = static_cast<double>(model.prop_of(b, kSusceptibility));
  setup_faces(model, b, ambient, rem, origin, records, [k](int32_t) { return k; });
  return rem;
}

void setup_facet_faces(const BodyModel& model, int b, const Ambient& ambient,
                       const Remanence& remanence, const Origin& origin,
                       const BodyRecords& records) {
  setup_faces(model, b, ambient, remanence, origin, records,
              [&model](int32_t f) { return static_cast<double>(model.facesusc[f]); });
}

}  // namespace qel::bodies
