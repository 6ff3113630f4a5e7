#include "modelling/rhoplus/static_shift_bands.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/array_utilities.h"
#include "modelling/rhoplus/brent_minimum.h"
#include "modelling/rhoplus/dplus_fit.h"
#include "modelling/rhoplus/misfit_tables.h"
#include "modelling/rhoplus/plot_file.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

using modelling::RecordValue;

constexpr double kTolerance = 0.0010000000474974513;   // 0.001 in single precision
constexpr double kSecondStart = -0.10000000149011612;  // -0.1 in single precision

void line(std::string_view text) { modelling::write_line(rhoplus_state().unit.LUOUT, text); }
void write(std::string_view layout, std::vector<RecordValue> values) {
  modelling::write_formatted(rhoplus_state().unit.LUOUT, layout, values);
}

double factor(double log_gain) { return std::pow(10.0, log_gain); }

// Data (0-based, inclusive) of band k (1-based), kept inside the data held.
struct Span {
  int32_t first, last;
};
Span band_data(int32_t k) {
  const RhoPlusState& st = rhoplus_state();
  const size_t b = static_cast<size_t>(k - 1);
  return {std::max(st.band.BANDLO[b] - 1, 0), std::min(st.band.BANDHI[b], st.data.NDATA) - 1};
}

void scale_band(int32_t k, double f) {
  RPDATA& d = rhoplus_state().data;
  const Span s = band_data(k);
  for (int32_t j = s.first; j <= s.last; ++j) {
    d.RHO[j] *= f;
    d.DRHO[j] *= f;
  }
}

// The gain table under its heading; the reference band marked " Fixed" when asked.
void gain_table(const char* log_heading, const char* factor_heading, bool mark_reference) {
  const RhoPlusState& st = rhoplus_state();
  const RPBAND& b = st.band;
  line(" ");
  line(st.ctl.LOGRHO ? log_heading : factor_heading);
  for (int32_t k = 0; k < b.NBAND; ++k) {
    const double v = st.ctl.LOGRHO ? b.GAIN[k] : factor(b.GAIN[k]);
    if (mark_reference)
      write("(A6,I3,A2,I3,1X,F7.4,A6)",
            {std::string(" Band "), int64_t{b.BANDLO[k]}, std::string(" :"), int64_t{b.BANDHI[k]},
             v, std::string(k == 0 ? " Fixed" : "")});
    else
      write("(A,I3,A,I3,A,F7.4)", {std::string(" Band "), int64_t{b.BANDLO[k]}, std::string(" :"),
                                   int64_t{b.BANDHI[k]}, std::string(" = "), v});
  }
}

void chisq_line(const std::string& text, double chisq) { write("(A,1P,G11.4)", {text, chisq}); }

void before_optimum_report(double chisq) {
  line(" ");
  if (rhoplus_state().band.GAINSET) {
    line("Report: After applying gains given in 'gain' command");
    chisq_line("        but before applying optimum gains: Chisq = ", chisq);
  } else {
    chisq_line("Report: Before applying optimum gains: Chisq = ", chisq);
  }
}

bool in_any_band(int32_t datum) {
  const RPBAND& b = rhoplus_state().band;
  for (int32_t k = 0; k < b.NBAND; ++k)
    if (datum >= b.BANDLO[k] && datum <= b.BANDHI[k]) return true;
  return false;
}

}  // namespace

void RESETBANDS(int32_t& status) {
  RPBAND& b = rhoplus_state().band;
  status = 0;
  b.NBAND = 0;
  b.OPTGAIN = false;
  b.KEEPDPHI = true;
}

void apply_given_gains() {
  RPBAND& b = rhoplus_state().band;
  bool any_free = false;
  for (int32_t k = 1; k <= b.NBAND; ++k) {
    const bool free_gain = k >= 2 && b.FREEGAIN[k - 1];
    any_free = any_free || free_gain;
    if (!free_gain) scale_band(k, factor(b.GAIN[k - 1]));
  }
  if (b.NBAND >= 2 && !any_free) {
    line(" ");
    line(">>> Warning: All gains frozen");
    b.OPTGAIN = false;
  }
  gain_table("Log10 gains added to Log10(rho) prior to computation:",
             "Gains multiplied times rho prior to computation:", false);
}

double GAINFIT(double g, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  RPBAND& b = st.band;
  RPDATA& d = st.data;
  if (b.KBAND <= 1 || b.KBAND > b.NBAND) {
    status = kNotASearchedBand;
    return 0.0;
  }
  status = 0;
  const Span s = band_data(b.KBAND);
  // The band's values as they came, put back however the fit ends.
  struct Restore {
    RPDATA& d;
    Span s;
    std::vector<double> rho, drho;
    ~Restore() {
      for (int32_t j = s.first; j <= s.last; ++j) {
        d.RHO[j] = rho[static_cast<size_t>(j - s.first)];
        d.DRHO[j] = drho[static_cast<size_t>(j - s.first)];
      }
    }
  } restore{d, s, {}, {}};
  for (int32_t j = s.first; j <= s.last; ++j) {
    restore.rho.push_back(d.RHO[j]);
    restore.drho.push_back(d.DRHO[j]);
  }
  scale_band(b.KBAND, factor(g));
  st.fit.CHIMIN = DPFIT(1, status);
  if (status < 0) return 0.0;
  if (!b.PHJUDGE) return st.fit.CHIMIN;
  DPRESP(d.NDATA, d.FREQ.data(), st.PRED.data());
  double misfit = 0.0;
  for (int32_t i = 0; i < d.NDATA; ++i) {
    if (b.SAVDPH[i] <= 0.0) continue;
    const double r = (st.PRED[2 * i + 1] - b.SAVPHI[i]) / b.SAVDPH[i];
    misfit += r * r;
  }
  return misfit;
}

void OPTGAINS() {
  RhoPlusState& st = rhoplus_state();
  RPBAND& b = st.band;
  RPDATA& d = st.data;
  if (!b.PHGAIN) std::fill(d.DPHI.begin(), d.DPHI.begin() + d.NDATA, 0.0);
  line(" ");
  line(b.PHGAIN ? "Rho and phase used in band gain calculation"
                : "Only rho used in band gain calculation");
  if (b.PHJUDGE)
    line("Gains judged using fit to phase only");
  else if (b.PHGAIN)
    line("Gains judged using fit to rho & phase");
  if (b.NBAND > 2)
    line(b.ADJRHO ? "Using adjusted rho from earlier fit bands"
                  : "Using rho in fixed, plus band being worked on");
  if (!b.PHGAIN && b.KEEPDPHI) line("Phase used in fits after gain adjustment");
  const double tol = kTolerance;
  if (st.ctl.IPRINT > 2) write("(A,F10.9)", {std::string("tolerance for brent= "), tol});

  for (int32_t k = 2; k <= b.NBAND; ++k) {
    if (!b.FREEGAIN[k - 1]) continue;
    std::fill(d.DRHO.begin(), d.DRHO.begin() + d.NDATA, 0.0);
    for (int32_t m = 1; m <= k; ++m) {
      if (m != 1 && m != k && !b.ADJRHO) continue;
      const Span s = band_data(m);
      for (int32_t j = s.first; j <= s.last; ++j) d.DRHO[j] = b.SAVDRH[j];
    }
    if (st.ctl.IPRINT >= 3) {
      line("savrho(j),rho(j),savdrh(j),drh(j),phi(j),dph(j):");
      for (int32_t j = 0; j < d.NDATA; ++j)
        write("(I3,6G12.4)",
              {int64_t{j + 1}, b.SAVRHO[j], d.RHO[j], b.SAVDRH[j], d.DRHO[j], d.PHI[j], d.DPHI[j]});
    }
    st.fit.QUIET = true;
    b.KBAND = k;
    // A failed fit scores 0 here, as the search has no failure of its own.
    const Objective misfit = [](double g) {
      int32_t status = 0;
      return GAINFIT(g, status);
    };
    double ax = 0.0, bx = kSecondStart, cx = 0.0, fa = 0.0, fb = 0.0, fc = 0.0;
    BRACKET(ax, bx, cx, fa, fb, fc, misfit);
    double gain = 0.0;
    BRENTMIN(ax, bx, cx, misfit, tol, gain);
    b.GAIN[k - 1] = gain;
    const Span s = band_data(k);
    for (int32_t j = s.first; j <= s.last; ++j) {
      b.SAVRHO[j] *= factor(gain);
      b.SAVDRH[j] *= factor(gain);
    }
  }
  gain_table("Calculated optimum log10 gains added to log10(rho) data:",
             "Calculated optimum gains multiplied times rho data:", true);
}

void optimise_gains(int32_t ndata, float* data, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  RPBAND& b = st.band;
  RPDATA& d = st.data;
  status = 0;
  b.SAVRHO = d.RHO;
  b.SAVDRH = d.DRHO;
  b.SAVPHI = d.PHI;
  b.SAVDPH = d.DPHI;
  OPTGAINS();
  if (b.KEEPDPHI) d.DPHI = b.SAVDPH;
  for (int32_t k = 2; k <= b.NBAND; ++k) {
    if (!b.FREEGAIN[k - 1]) continue;
    const double f = factor(-b.GAIN[k - 1]);
    const Span s = band_data(k);
    for (int32_t j = s.first; j <= s.last; ++j) {
      d.RHO[j] = f * b.SAVRHO[j];
      d.DRHO[j] = f * b.SAVDRH[j];
    }
  }
  st.fit.CHIMIN = DPFIT(1, status);
  if (status < 0) return;
  before_optimum_report(st.fit.CHIMIN);
  predictions_and_tables(ndata, data);
  before_optimum_report(st.fit.CHIMIN);
  for (int32_t k = 2; k <= b.NBAND; ++k) {
    const Span s = band_data(k);
    for (int32_t j = s.first; j <= s.last; ++j) {
      d.RHO[j] = b.SAVRHO[j];
      d.DRHO[j] = b.SAVDRH[j];
    }
  }
  st.fit.CHIMIN = DPFIT(1, status);
  if (status < 0) return;
  line(" ");
  chisq_line("        After applying optimum gains: Chisq = ", st.fit.CHIMIN);
  predictions_and_tables(ndata, data);
}

void PRUNEBANDS(int32_t mode, int32_t& status) {
  RhoPlusState& st = rhoplus_state();
  RPBAND& b = st.band;
  RPDATA& d = st.data;
  const int32_t n = b.NBAND;
  const std::span<const int32_t> lo(b.BANDLO.data(), static_cast<size_t>(n));
  const std::span<const int32_t> hi(b.BANDHI.data(), static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k)
    if (hi[k] < lo[k]) {
      status = kBandEndsBeforeStart;
      return;
    }
  status = 0;
  std::vector<int32_t> by_lo(static_cast<size_t>(n)), by_hi(static_cast<size_t>(n));
  INDEXI(lo, by_lo);
  INDEXI(hi, by_hi);
  for (int32_t k = 0; k < n; ++k) {
    if (lo[k] < 1) {
      status = kBandBeforeFirstDatum;
      return;
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    if (hi[k] > d.NDATA) {
      status = kBandAfterLastDatum;
      return;
    }
  }
  for (int32_t k = 1; k < n; ++k) {
    if (lo[by_lo[k] - 1] <= hi[by_lo[k - 1] - 1]) {
      status = kBandsOverlap;
      return;
    }
  }
  if (by_lo != by_hi) {
    status = kBandsOutOfOrder;
    return;
  }
  bool keep_phase_option = false;
  {
    const QuietLookup quiet;
    keep_phase_option = FINDOPT("band", "p") > 0;
  }
  bool pruned = false;
  const bool prune_phase = !b.OPTGAIN || keep_phase_option;
  for (int32_t i = 0; i < d.NDATA && n > 0; ++i) {
    if (in_any_band(i + 1)) continue;
    pruned = true;
    d.DRHO[i] = d.WRHO[i] = 0.0;
    if (prune_phase) d.DPHI[i] = d.WPHI[i] = 0.0;
  }
  if (pruned) {
    line(" ");
    line("Rho data excluded outside bands");
    line(prune_phase ? "Phase data excluded outside bands" : "Phase data not pruned outside bands");
  }
  const auto sum = [&](const auto& a, int32_t first, int32_t last) {
    return SUMARR(std::span<const double>(a.data() + first, static_cast<size_t>(last - first + 1)));
  };
  if ((mode == -5 || mode == -2) && sum(d.DPHI, 0, d.NDATA - 1) == 0.0) {
    status = kNoPhaseData;
    return;
  }
  if (b.OPTGAIN) {
    for (int32_t k = 1; k <= n; ++k) {
      const Span s = band_data(k);
      if (sum(d.DRHO, s.first, s.last) == 0.0) {
        status = kBandWithoutRho;
        return;
      }
    }
  } else if (sum(d.DRHO, 0, d.NDATA - 1) == 0.0) {
    status = kNoRhoLeft;
    return;
  }
  b.BANDSOK = true;
}

}  // namespace qel::rhoplus
