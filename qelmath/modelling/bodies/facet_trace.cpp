#include "modelling/bodies/facet_trace.h"

#include <initializer_list>

#include "gridio/text/number_editing.h"

namespace qel::bodies {

using qel::modelling::edit_exponent;
using qel::modelling::edit_fixed;
using qel::modelling::edit_integer;

namespace {

std::string exponents(std::initializer_list<double> values, int32_t width = 12,
                      int32_t decimals = 4) {
  std::string s;
  for (double v : values) s += edit_exponent(v, width, decimals);
  return s;
}
std::string vector_e(const Vec3& v) { return exponents({v[0], v[1], v[2]}); }
std::string vector_f(const Vec3& v) {
  return edit_fixed(v[0], 16, 1) + edit_fixed(v[1], 16, 1) + edit_fixed(v[2], 16, 1);
}

}  // namespace

FacetTrace::FacetTrace(const std::string& name, int32_t ictl) : file_(name, std::ios::trunc) {
  file_ << edit_integer(ictl, 5) << '\n';
}

void FacetTrace::face(const Face& f, const Facet& facet) {
  file_ << "\ncurface" << edit_integer(f.number, 6);
  for (int32_t v : f.vertices) file_ << edit_integer(v, 6);
  file_ << '\n';
  for (const Vec3& c : f.given) file_ << vector_f(c) << '\n';
  // Corner 1 in the model frame (north, east, down).
  file_ << "\nbase" << vector_f({f.given[0][1], f.given[0][0], -f.given[0][2]}) << '\n';
  file_ << vector_f(facet.p[1]) << '\n' << vector_f(facet.p[2]) << '\n';
  file_ << "normal\n" << vector_e(facet.normal_sum) << '\n';
  for (int k = 0; k < 3; ++k) file_ << exponents({facet.len[k], facet.lsq[k]}) << '\n';
}

void FacetTrace::pole_density(double sigma) { file_ << "PD\n" << exponents({sigma}) << '\n'; }

void FacetTrace::point(const Vec3& q0) { file_ << "xloc\n" << vector_e(q0) << '\n'; }

void FacetTrace::pass(const std::array<Vec3, 3>& r, int cl_loop, double r1, double xdist, double dp,
                      int fsign, double w, double omega) {
  file_ << "obs to T1\n";
  for (const Vec3& v : r) file_ << vector_e(v) << '\n';
  file_ << "clLoop,r,xdist,dp\n" << edit_integer(cl_loop, 4) << exponents({r1, xdist, dp}) << '\n';
  file_ << "fsign,wOS,omega\n" << edit_integer(fsign, 3) << exponents({w, omega}) << '\n';
}

void FacetTrace::edge(int k, const Vec3& rk, double rlk, const Vec3& rk1, double rlk1,
                      double cross) {
  file_ << "ncorn,p1,p2 " << edit_integer(k, 3) << '\n';
  file_ << exponents({rk[0], rk[1], rk[2], rlk}) << '\n';
  file_ << exponents({rk1[0], rk1[1], rk1[2], rlk1}) << '\n';
  file_ << exponents({cross}) << '\n';
}

void FacetTrace::shift(const Vec3& q) { file_ << "shift\n" << vector_e(q) << '\n'; }

void FacetTrace::edge_term(double b, double rk, double integral, const Vec3& p) {
  file_ << "edge\n" << exponents({b, rk, rk * rk, integral}) << '\n';
  file_ << "Ri,p,q,r\n" << exponents({integral}) << '\n' << vector_e(p) << '\n';
}

void FacetTrace::extrapolate(const Vec3& q) { file_ << "extrapolate\n" << vector_e(q) << '\n'; }

void FacetTrace::non_finite(int thread) { file_ << "NaN" << edit_integer(thread, 6) << '\n'; }

void FacetTrace::gzz(double running) { file_ << "Gzz " << edit_exponent(running, 16, 6) << '\n'; }

void FacetTrace::normal_end() {
  file_ << "normal end\n";
  file_.close();
}

}  // namespace qel::bodies
