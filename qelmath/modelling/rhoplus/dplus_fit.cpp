#include "modelling/rhoplus/dplus_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/array_utilities.h"
#include "modelling/rhoplus/bvls.h"
#include "modelling/rhoplus/command_lookup.h"

namespace qel::rhoplus {
namespace {

using modelling::RecordValue;

constexpr double kCandidateStep = 0.2199999988079071;  // 0.22 in single precision
constexpr double kCloseRatio = 0.9990000128746033;     // 0.999 in single precision

// The two interval functions of the model at angular frequency omega.
struct Interval {
  double log_t, p;
};
Interval interval_terms(double lo, double hi, double omega) {
  const double o2 = omega * omega;
  const double num = (lo * hi + o2) * (lo * hi + o2) + o2 * (hi - lo) * (hi - lo);
  const double den = (hi * hi + o2) * (hi * hi + o2);
  return {std::log(num / den), std::atan((hi - lo) * omega / (lo * hi + o2))};
}

bool insulating() { return rhoplus_state().base.BASEPAR > 0.0; }

int32_t count_rows() {
  const RPDATA& d = rhoplus_state().data;
  int32_t rows = 0;
  for (int32_t i = 0; i < d.NDATA; ++i) rows += (d.DRHO[i] > 0.0) + (d.DPHI[i] > 0.0);
  return rows;
}

void write_record(std::string_view layout, std::vector<RecordValue> values) {
  modelling::write_formatted(rhoplus_state().unit.LUOUT, layout, values);
}

}  // namespace

int32_t default_sample_count() {
  const int32_t ndata = rhoplus_state().data.NDATA;
  int32_t nlam = std::max(90, 2 * ndata + 60);
  std::array<double, 1> v{};
  // Fewer than three points leave no interval to refine (and none at all below 2).
  if (GETNUMS("nlambda", v) == 1 && v[0] >= 3.0) nlam = static_cast<int32_t>(std::min(v[0], 449.0));
  return std::min(nlam, 449);
}

int32_t datum_rows(int32_t i, int32_t nrows, int32_t r, double* a, double* b) {
  RhoPlusState& st = rhoplus_state();
  const RPDATA& d = st.data;
  const int32_t nlam = st.fit.NLAM;
  const double s = insulating() ? -1.0 : 1.0;
  auto at = [&](int32_t row, int32_t c) -> double& {
    return a[row + static_cast<size_t>(c) * nrows];
  };
  const double omega = TWOPI * d.FREQ[i];
  if (d.DRHO[i] > 0.0) {
    const double w = 1.0 / std::log(1.0 + d.DRHO[i] / d.RHO[i]);
    at(r, 0) = w;
    for (int32_t k = 0; k + 1 < nlam; ++k)
      at(r, k + 1) = s * interval_terms(st.fit.LAMBDA[k], st.fit.LAMBDA[k + 1], omega).log_t * w;
    b[r] =
        (insulating() ? std::log(d.RHO[i] / (MU0 * omega)) : std::log(d.RHO[i] * omega / MU0)) * w;
    ++r;
  }
  if (d.DPHI[i] > 0.0) {
    const double w = 1.0 / (RADIAN * d.DPHI[i]);
    at(r, 0) = 0.0;
    for (int32_t k = 0; k + 1 < nlam; ++k)
      at(r, k + 1) = s * interval_terms(st.fit.LAMBDA[k], st.fit.LAMBDA[k + 1], omega).p * w;
    b[r] = (insulating() ? (d.PHI[i] - 90.0) * RADIAN : RADIAN * d.PHI[i]) * w;
    ++r;
  }
  return r;
}

void DPMATRIX(int32_t nrows, int32_t ndata, double* a, double* b) {
  int32_t r = 0;
  for (int32_t i = 0; i < ndata; ++i) r = datum_rows(i, nrows, r, a, b);
}

void DPRESP(int32_t n, const double* f, double* resp) {
  const RPFIT& fit = rhoplus_state().fit;
  const bool ins = insulating();
  for (int32_t i = 0; i < n; ++i) {
    const double omega = TWOPI * std::fabs(f[i]);
    double sum_l = 0.0, sum_p = 0.0;
    for (int32_t k = 0; k + 1 < fit.NLAM; ++k) {
      const Interval t = interval_terms(fit.LAMBDA[k], fit.LAMBDA[k + 1], omega);
      sum_l += fit.XSOL[k + 1] * t.log_t;
      sum_p += fit.XSOL[k + 1] * t.p;
    }
    if (ins) {
      resp[2 * i] = MU0 * omega * std::exp(fit.XSOL[0] - sum_l);
      resp[2 * i + 1] = 90.0 - sum_p / RADIAN;
    } else {
      resp[2 * i] = (MU0 / omega) * std::exp(fit.XSOL[0] + sum_l);
      resp[2 * i + 1] = sum_p / RADIAN;
    }
  }
}

void REFINELAM() {
  RhoPlusState& st = rhoplus_state();
  RPFIT& fit = st.fit;
  const auto& x = fit.XSOL;
  const auto& lam = fit.LAMBDA;
  const int32_t nlam = fit.NLAM;
  std::vector<double> c;
  for (int32_t j = 0; j + 1 < nlam; ++j) {
    if (x[j] == x[j + 1]) continue;
    c.push_back(lam[j]);
    if (std::fabs(x[j] - x[j + 1]) == 1.0) {
      const double d = kCandidateStep * (lam[j + 1] - lam[j]);
      for (int m = 1; m <= 4; ++m) c.push_back(lam[j] + m * d);
    }
  }
  c.push_back(lam[nlam - 1]);
  if (x[nlam - 1] != 0.0) c.push_back(2.0 * lam[nlam - 1]);
  for (int32_t j = 1; j + 1 < nlam; ++j) {
    const double v = x[j], p = x[j - 1];
    if (v == 0.0 || v == 1.0) continue;
    if (p == 1.0)
      c.push_back(lam[j - 1] + v * (lam[j] - lam[j - 1]));
    else if (p == 0.0)
      c.push_back(lam[j - 1] + (1.0 - v) * (lam[j] - lam[j - 1]));
  }
  if (c.size() > static_cast<size_t>(kMaxRefinedLambda)) {
    // The storage holds so many; the later candidates are dropped.
    c.resize(kMaxRefinedLambda);
    write_record("(A,I4,A)", {std::string(">>> Refined sampling capped at "),
                              int64_t{kMaxRefinedLambda}, std::string(" points")});
  }
  COMBSORT(c);
  auto& out = fit.LAMBDA;
  out[0] = 0.0;
  for (size_t j = 1; j < c.size(); ++j) {
    out[j] = c[j];
    if (out[j - 1] / out[j] > kCloseRatio) out[j - 1] = 0.5 * (out[j] + out[j - 2]);
  }
  fit.NLAM = static_cast<int32_t>(c.size());
  if (st.ctl.IPRINT >= 2 && st.ctl.VERBOSE) {
    write_record("(A,I5)", {std::string("New number of sampling points:"), int64_t{fit.NLAM}});
    modelling::write_line(st.unit.LUOUT, " ");
  }
  if (fit.QUIET) st.ctl.VERBOSE = false;
}

void set_up_system() {
  RhoPlusState& st = rhoplus_state();
  RPFIT& fit = st.fit;
  fit.NROWS = count_rows();
  fit.NCOLS = fit.NLAM;
  fit.BL[0] = -500.0;
  fit.BU[0] = 500.0;
  for (int32_t k = 1; k < kMaxLambda; ++k) {
    fit.BL[k] = 0.0;
    fit.BU[k] = 1.0;
  }
  DPMATRIX(fit.NROWS, st.data.NDATA, fit.AMAT.data(), fit.BVEC.data());
}

double solve_current_grid(int32_t& status) {
  RPFIT& fit = rhoplus_state().fit;
  set_up_system();
  int32_t loopa = 0;
  BVLS(0, fit.NROWS, fit.NLAM, fit.AMAT.data(), fit.BVEC.data(), fit.BL.data(), fit.BU.data(),
       fit.XSOL.data(), fit.W.data(), fit.ACT.data(), fit.ZZ.data(), fit.ISTATE.data(), loopa,
       status);
  if (status < 0) return 0.0;
  return fit.W[0] * fit.W[0];
}

void set_up_samples() {
  RhoPlusState& st = rhoplus_state();
  RPFIT& fit = st.fit;
  const int32_t out = st.unit.LUOUT;
  const int32_t ndata = st.data.NDATA;
  std::vector<double> ones(static_cast<size_t>(ndata), 1.0);
  double fmin = 0.0, fmax = 0.0;
  RANGE(std::span<const double>(st.data.FREQ.data(), static_cast<size_t>(ndata)), ones, fmin, fmax);

  fit.NLAM = default_sample_count();
  fit.LAMBDA[0] = 0.0;
  const double start = std::log(fmin / 3.0);
  const double step = (std::log(60.0 * fmax) - start) / fit.NLAM;
  for (int32_t k = 1; k < fit.NLAM; ++k) fit.LAMBDA[k] = std::exp(start + (k - 1) * step);

  if (st.ctl.VERBOSE) {
    modelling::write_line(out, " ");
    write_record("(A,I4)",
                 {std::string("Number of samples on imaginary axis:"), int64_t{fit.NLAM}});
    modelling::write_line(out, " ");
    write_record("(A,I4)",
                 {std::string("                Number of rows in A:"), int64_t{count_rows()}});
  }
}

double DPFIT(int32_t npass, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  const int32_t out = st.unit.LUOUT;
  status = 0;
  set_up_samples();
  double chisq = solve_current_grid(status);
  if (status < 0) return 0.0;
  if (st.ctl.IPRINT >= 2)
    modelling::write_free_form(out, std::vector<RecordValue>{std::string("Initial fit= "), chisq});

  for (int32_t pass = 1; pass <= npass; ++pass) {
    const double before = chisq;
    REFINELAM();
    chisq = solve_current_grid(status);
    if (status < 0) return 0.0;
    if (st.ctl.IPRINT >= 2)
      modelling::write_free_form(
          out, std::vector<RecordValue>{std::string("Refinement phase "), int64_t{pass},
                                        std::string(": fit= "), chisq});
    if (chisq > before) {
      write_record("(A,I2,A,I2,A)",
                   {std::string(">>> Warning: Refinement phase"), int64_t{pass},
                    std::string(" of "), int64_t{npass}, std::string(" failed to improve fit")});
      write_record("(A,G17.9,A,G17.9)",
                   {std::string("Chisq before: "), before, std::string("  Chisq after: "), chisq});
    }
  }
  if (st.ctl.VERBOSE) modelling::write_line(out, "Surface condition: " + st.base.BASEWORD);
  return chisq;
}

}  // namespace qel::rhoplus
