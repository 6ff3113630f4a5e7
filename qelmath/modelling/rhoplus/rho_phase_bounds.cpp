#include "modelling/rhoplus/rho_phase_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/array_utilities.h"
#include "modelling/rhoplus/bvls.h"
#include "modelling/rhoplus/chi_squared.h"
#include "modelling/rhoplus/command_file.h"
#include "modelling/rhoplus/command_lookup.h"
#include "modelling/rhoplus/dplus_fit.h"
#include "modelling/rhoplus/misfit_tables.h"
#include "modelling/rhoplus/rhoplus_state.h"
#include "modelling/rhoplus/root_finder.h"

namespace qel::rhoplus {
namespace {

using modelling::RecordValue;

constexpr double kDefaultCriterion = 0.949999988079071;  // 0.95 in single precision
constexpr double kHundredth = 0.009999999776482582;      // 0.01 in single precision
constexpr double kTolerance = 0.0010000000474974513;     // 0.001 in single precision
constexpr double kNoStep = -1.0E12;
constexpr const char* kTableHead = "              frequency   period       lower       upper";

void line(std::string_view text) { modelling::write_line(rhoplus_state().unit.LUOUT, text); }
void write(std::string_view layout, std::vector<RecordValue> values) {
  modelling::write_formatted(rhoplus_state().unit.LUOUT, layout, values);
}

// Search growth factor of step j, as single-precision arithmetic gives it.
double growth(int32_t j) {
  return static_cast<float>(1.0f + 0.005f * static_cast<float>(1 << std::min(j, 5)));
}

// Moves every per-datum array up one place so datum 1 is free for the extra datum.
void insert_extra_datum() {
  RPDATA& d = rhoplus_state().data;
  for (auto* a :
       {&d.FREQ, &d.RHO, &d.DRHO, &d.PHI, &d.DPHI, &d.DRHO0, &d.DPHI0, &d.WRHO, &d.WPHI, &d.RSIGN})
    std::copy_backward(a->begin(), a->begin() + d.NDATA, a->begin() + d.NDATA + 1);
  ++d.NDATA;
}

// Smallest positive value of the first n entries, or the first entry when none is.
double smallest_positive(const std::array<double, kDataSlots>& x, int32_t n) {
  const std::span<const double> v(x.data(), static_cast<size_t>(n));
  double lo = 0.0, hi = 0.0;
  RANGE(v, v, lo, hi);
  return lo;
}

double target_chi_squared(int32_t rows) {
  std::array<double, 1> v{kDefaultCriterion};
  double criterion = kDefaultCriterion;
  if (GETNUMS("criterion", v) == 1) criterion = v[0];
  return criterion < 1.0 ? CHIINV(rows, 1.0 - criterion) : criterion;
}

struct Side {
  double sign;
  char flag;
  const char* word;
};
constexpr std::array<Side, 2> kSides = {{{-1.0, '#', " lower "}, {1.0, '*', " upper "}}};

struct BoundResult {
  double value = 0.0;
  int32_t iterations = 0;
  bool converged = false;
};

// Everything one run of the bound searches shares.
struct Search {
  double target = 0.0;
  double err_rho = 0.0, err_phi = 0.0;
  std::vector<double> model;  // rho and phase of the best model per entry
  int32_t key = 0;            // BVLS start: cold for the first solve of the run only
  int32_t loops = 0;
  std::array<double, kMaxBoundSteps + 2> D{};  // 1-based
  std::array<double, kMaxBoundSteps + 1> C{};  // 1-based
  std::array<std::string, 2> flags;            // per side, one character per entry
  bool any_failed = false;
};

void failure_report(const Search& s, const Side& side, double f, int32_t ndata, float* data) {
  line(" ");
  write("(A,1P,G12.4)", {std::string(">>> Iteration failed at freq"), std::fabs(f)});
  write("(4A)", {std::string(" while seeking"), std::string(side.word), std::string("bound on"),
                 std::string(f < 0.0 ? " phase " : " rho-a ")});
  write("(A,G12.4)", {std::string(">>> chisq = "), s.C[kMaxBoundSteps]});
  line(" ");
  line("   Table of iterates");
  line(" ");
  line("   datum      chisq");
  for (int32_t k = 1; k <= kMaxBoundSteps; ++k) write("(1P,2G12.4)", {s.D[k], s.C[k]});
  // The caller's table has no column for the extra datum: its own data follow it.
  RPMISFIT(ndata, data, 1);
}

// Searches one bound of entry t on the given side; h is the step carried from the
// previous entry.
BoundResult search_bound(Search& s, const Side& side, int32_t t, double h, int32_t ndata,
                         float* data, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  RPDATA& d = st.data;
  RPFIT& fit = st.fit;
  const double f = st.bnd.BNDFRQ[t];
  const double u = f < 0.0 ? -1.0 : 1.0;
  d.FREQ[0] = std::fabs(f);
  d.RHO[0] = s.model[2 * t];
  d.PHI[0] = s.model[2 * t + 1];
  d.DRHO[0] = u * kHundredth * s.err_rho;
  d.DPHI[0] = -u * kHundredth * s.err_phi;

  const double p0 = f < 0.0 ? s.model[2 * t + 1] : s.model[2 * t];
  s.D[1] = p0;
  s.C[1] = fit.CHIMIN;
  const double first = p0 + std::min(h, 0.5 * p0);
  BoundResult r;
  for (int32_t j = 1;; ++j) {
    const double next = NEXTD(j, s.D.data(), s.C.data(), s.target, first, status);
    if (status < 0) return r;
    s.D[j + 1] = next;
    double x = p0 + side.sign * (next - p0);
    // Keeps a lower bound positive however far the step reaches.
    if (x <= 0.0) x = kHundredth / (1.0 - x);
    d.RHO[0] = d.PHI[0] = x;
    r.value = x;
    if (std::fabs(s.C[j] - s.target) < kTolerance * s.target) {
      r.iterations = j;
      r.converged = true;
      return r;
    }
    if (j + 1 > kMaxBoundSteps) {
      r.iterations = kMaxBoundSteps;
      failure_report(s, side, f, ndata, data);
      return r;
    }
    BNDROW(fit.NROWS, 1, fit.AMAT.data(), fit.BVEC.data());
    int32_t loopa = 0;
    BVLS(s.key, fit.NROWS, fit.NLAM, fit.AMAT.data(), fit.BVEC.data(), fit.BL.data(), fit.BU.data(),
         fit.XSOL.data(), fit.W.data(), fit.ACT.data(), fit.ZZ.data(), fit.ISTATE.data(), loopa,
         status);
    s.key = 1;
    if (status < 0) return r;
    s.C[j + 1] = fit.W[0] * fit.W[0];
    s.loops += loopa;
  }
}

// First and last entry (0-based, inclusive) of the phase and the resistivity entries.
int32_t phase_count() {
  const RPBND& b = rhoplus_state().bnd;
  int32_t n = 0;
  while (n < b.NBND && b.BNDFRQ[n] < 0.0) ++n;
  return n;
}

double shown(double v, bool log_values) { return log_values ? std::log10(v) : v; }

void write_tables(const Search& s) {
  const RhoPlusState& st = rhoplus_state();
  const RPBND& b = st.bnd;
  const bool logrho = st.ctl.LOGRHO;
  auto entry = [&](int32_t t, bool log_values) {
    const double f = std::fabs(b.BNDFRQ[t]);
    write("(12X,1P,4G12.4,2A)",
          {f, 1.0 / f, shown(b.BNDVAL[0][t], log_values), shown(b.BNDVAL[1][t], log_values),
           s.flags[0].substr(t, 1), s.flags[1].substr(t, 1)});
  };
  const int32_t nphase = phase_count();
  if (nphase > 0) {
    line("                      Bounds on Phase (degrees)");
    line(" ");
    line(kTableHead);
    for (int32_t t = 0; t < nphase; ++t) entry(t, false);
  }
  if (nphase < b.NBND) {
    line(logrho ? "              Bounds on Log10 Apparent Resistivity (ohm-m)"
                : "              Bounds on Apparent Resistivity (ohm-m)");
    line(kTableHead);
    for (int32_t t = b.NBND - 1; t >= nphase; --t) entry(t, logrho);
  }
  if (s.any_failed)
    line(nphase < b.NBND ? "             Lower (#) or upper (*) bound not accurate"
                         : "               Lower (#) or upper (*) bound not accurate");
}

void write_matrix_file(double target) {
  RhoPlusState& st = rhoplus_state();
  std::string unused(40, ' ');
  if (GETWORD("matr", unused) == -99) return;
  const std::string name = root_file_name(".bnd");
  const int32_t unit = modelling::open_text_output(name);
  if (unit < 0) {
    line(" ");
    line(">>> Cannot open bounds file " + name);
    return;
  }
  const RPBND& b = st.bnd;
  const int32_t nphase = phase_count();
  auto block = [&](int32_t count, double chi, bool log_values, int32_t from, int32_t to,
                   int32_t step) {
    if (count == 0)
      modelling::write_formatted(unit, "(A,2G12.4)",
                                 std::vector<RecordValue>{std::string("       0"), b.CONFID, chi});
    else
      modelling::write_formatted(unit, "(I8,2G12.4)",
                                 std::vector<RecordValue>{int64_t{count}, b.CONFID, chi});
    for (int32_t t = from; t != to; t += step)
      modelling::write_formatted(
          unit, "(3G12.4)",
          std::vector<RecordValue>{std::fabs(b.BNDFRQ[t]), shown(b.BNDVAL[0][t], log_values),
                                   shown(b.BNDVAL[1][t], log_values)});
  };
  block(nphase, st.fit.CHIMIN, false, 0, nphase, 1);
  block(b.NBND - nphase, target, st.ctl.LOGRHO, b.NBND - 1, nphase - 1, -1);
  modelling::close_text_unit(unit);
  line(" ");
  line("Bounds written in matrix form to " + name);
}

}  // namespace

void BNDFREQ(int32_t nbound, int32_t& found, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  RPBND& b = st.bnd;
  const RPDATA& d = st.data;
  status = 0;
  b.NBND = 0;
  found = 0;
  if (nbound <= 0) return;
  for (int32_t i = 0; i < d.NDATA; ++i) {
    if (d.DRHO[i] <= 0.0) b.BNDFRQ[b.NBND++] = d.FREQ[i];
    if (d.DPHI[i] <= 0.0) b.BNDFRQ[b.NBND++] = -d.FREQ[i];
  }
  if (b.NBND == 0) return;
  found = -1;
  COMBSORT(std::span<double>(b.BNDFRQ.data(), static_cast<size_t>(b.NBND)));
  if (st.ctl.IPRINT >= 2) {
    line(" ");
    line(" ");
    line("Frequencies at which bounds are required ");
    line(" ");
    line("(Positive values for rho-a, negative for phi)");
    line(" ");
    for (int32_t t = 0; t < b.NBND; ++t) write("(1P,5G12.4)", {b.BNDFRQ[t]});
  }
}

void BNDSETUP() {
  // The grid spans the real data: the extra datum still repeats the first of them.
  set_up_samples();
  set_up_system();
}

void BNDROW(int32_t nrows, int32_t /*irow*/, double* amat, double* bvec) {
  datum_rows(0, nrows, 0, amat, bvec);
}

double NEXTD(int32_t j, double* d, const double* c, double target, double first, int32_t& status) {
  RPBND& b = rhoplus_state().bnd;
  status = 0;
  if (j == 1) {
    b.NSAMP = 0;
    b.CMAX = 0.0;
  }
  b.CMAX = std::max(b.CMAX, c[j]);
  if (j == 1 && first > 0.0) return first;
  if (target > b.CMAX) return growth(j) * d[j];
  if (b.NSAMP == 0) {
    b.Y[1] = std::log(c[j - 1] / target);
    b.Y[2] = std::log(c[j] / target);
    b.J0 = j - 1;
    find0(2, d + b.J0, &b.Y[1], status);
    if (status < 0) return 0.0;
    b.NSAMP = 3;
    return d[b.J0 + 2];
  }
  b.Y[b.NSAMP] = std::log(c[j] / target);
  find0(b.NSAMP, d + b.J0, &b.Y[1], status);
  if (status < 0) return 0.0;
  ++b.NSAMP;
  return d[b.J0 + b.NSAMP - 1];
}

void RPBOUND(int32_t nbound, int32_t ndata, float* data, int32_t& bndflag, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  RPDATA& d = st.data;
  RPFIT& fit = st.fit;
  RPBND& b = st.bnd;
  bndflag = 0;
  int32_t found = 0;
  BNDFREQ(nbound, found, status);
  if (status < 0) return;
  Search s;
  if (found != 0) {
    s.model.resize(2 * static_cast<size_t>(b.NBND));
    DPRESP(b.NBND, b.BNDFRQ.data(), s.model.data());
  }
  insert_extra_datum();
  if (found == 0) {
    line(">>> No bounding tasks");
    return;
  }
  bndflag = -1;
  s.target = target_chi_squared(fit.NROWS);
  b.CONFID = 1.0 - CHIPROB(fit.NROWS, s.target);
  line(" ");
  write("(A,F9.3)", {std::string("Just acceptable chi-squared level:"), s.target});
  write("(A,F9.3)", {std::string("Confidence level of this misfit:  "), b.CONFID});
  if (fit.CHIMIN >= s.target) {
    line(">>> Target chi-squared less than smallest possible");
    bndflag = 0;
    return;
  }
  s.err_rho = smallest_positive(d.DRHO, d.NDATA);
  s.err_phi = smallest_positive(d.DPHI, d.NDATA);
  if (s.err_phi <= 0.0) s.err_phi = kHundredth;
  d.DRHO[0] = 0.0;
  d.DPHI[0] = 1.0;
  BNDSETUP();

  int32_t iterations = 0;
  for (size_t i = 0; i < kSides.size(); ++i) {
    const Side& side = kSides[i];
    s.flags[i] = std::string(static_cast<size_t>(b.NBND), ' ');
    double h = kNoStep;
    for (int32_t t = 0; t < b.NBND; ++t) {
      const double f = b.BNDFRQ[t];
      const BoundResult r = search_bound(s, side, t, h, ndata, data, status);
      if (status < 0) return;
      b.BNDVAL[i][t] = r.value;
      iterations += r.iterations;
      if (!r.converged) {
        s.flags[i][t] = side.flag;
        s.any_failed = true;
      }
      if (st.ctl.IPRINT >= 2)
        write("(A,1P,G12.4,3A,G12.4,A,I3)",
              {std::string("At freq "), std::fabs(f), std::string(side.word),
               std::string(" bound on"), std::string(f < 0.0 ? " phase " : " rho-a "), r.value,
               std::string("   Iterations "), int64_t{r.iterations}});
      const bool next_other_kind = t + 1 < b.NBND && f * b.BNDFRQ[t + 1] < 0.0;
      h = next_other_kind || !r.converged ? kNoStep : s.D[r.iterations] - s.D[1];
    }
  }
  if (st.ctl.IPRINT > 0) {
    line(" ");
    const auto stat = [&](const char* text, double v) {
      write("(A,F8.1)", {std::string(text), static_cast<double>(static_cast<float>(v))});
    };
    stat("Mean number of iterations per bound ", iterations / (2.0 * b.NBND));
    stat("Mean number of BVLS loops per call  ",
         iterations > 0 ? static_cast<double>(s.loops) / iterations : 0.0);
    stat("Total number of loop calls          ", s.loops);
  }
  write_tables(s);
  write_matrix_file(s.target);
}

}  // namespace qel::rhoplus
