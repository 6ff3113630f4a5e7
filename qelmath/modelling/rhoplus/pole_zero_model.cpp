#include "modelling/rhoplus/pole_zero_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gridio/text/text_records.h"
#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/continued_fraction.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

using modelling::RecordValue;

constexpr double kAddedSampleFactor = 1.0499999523162842;  // 1.05 in single precision

void write(std::string_view layout, std::vector<RecordValue> values) {
  modelling::write_formatted(rhoplus_state().unit.LUOUT, layout, values);
}
void line(std::string_view text) { modelling::write_line(rhoplus_state().unit.LUOUT, text); }

bool fraction(double v) { return v > 0.0 && v < 1.0; }

// Adds a point while the array has room; the origin pole of the conducting expansion
// needs one more slot, so each list keeps one free.
void append(std::array<double, kMaxPoles>& points, int32_t& count, double value, bool& dropped) {
  if (count >= kMaxPoles - 1) {
    dropped = true;
    return;
  }
  points[static_cast<size_t>(count++)] = value;
}

void write_transition_table(const RPSPEC& sp, int32_t n) {
  line(" ");
  line("Transitions on imaginary axis");
  for (int32_t k = 0; k < n; ++k) {
    const bool mark = k > 0 && (sp.MU[k] != sp.MU[k - 1] || fraction(sp.MU[k]));
    write("(I4,G12.4,F15.9,A)",
          {int64_t{k + 1}, sp.LAM[k], sp.MU[k], std::string(mark ? " *" : " ")});
  }
}

}  // namespace

void POLEZERO() {
  RhoPlusState& st = rhoplus_state();
  RPSPEC& sp = st.spectrum;
  const RPFIT& fit = st.fit;
  // Work with 1-based views: MU(k) is sp.MU[k - 1].
  int32_t n = fit.NLAM;
  std::copy(fit.XSOL.begin(), fit.XSOL.begin() + n, sp.MU.begin());
  std::copy(fit.LAMBDA.begin(), fit.LAMBDA.begin() + n, sp.LAM.begin());
  if (sp.MU[n - 1] > 0.0) {
    sp.MU[n] = 0.0;
    sp.LAM[n] = kAddedSampleFactor * sp.LAM[n - 1];
    ++n;
    line(" ");
    line(">>> Model is attempting to reverse surface condition");
  }
  if (st.ctl.IPRINT >= 3) write_transition_table(sp, n);

  const double ln_a = sp.MU[0];
  sp.MU[0] = 0.0;
  sp.MU[n] = 0.0;
  sp.LAM[n] = kAddedSampleFactor * sp.LAM[n - 1];
  sp.POLE.fill(0.0);
  sp.ZERO.fill(0.0);
  sp.NPOLE = sp.NZEROS = 0;
  bool dropped = false;
  auto pole = [&](double v) { append(sp.POLE, sp.NPOLE, v, dropped); };
  auto zero = [&](double v) { append(sp.ZERO, sp.NZEROS, v, dropped); };
  for (int32_t l = 1; l < n; ++l) {  // l is the 0-based index of MU(l + 1)
    const double a = sp.MU[l - 1], b = sp.MU[l], c = sp.MU[l + 1];
    const double la = sp.LAM[l - 1], lb = sp.LAM[l];
    if (a == 1.0 && b == 0.0) pole(la);
    if (a == 1.0 && fraction(b) && c == 0.0) pole(la + b * (lb - la));
    if (a == 0.0 && b == 1.0) zero(la);
    if (a == 0.0 && fraction(b) && c == 1.0) zero(la + (1.0 - b) * (lb - la));
    if (a == 1.0 && c == 1.0 && fraction(b)) {
      pole(la + 0.5 * b * (lb - la));
      zero(lb + 0.5 * (1.0 - b) * (lb - la));
    }
    if (a == 0.0 && c == 0.0 && fraction(b)) {
      zero(la + 0.5 * (1.0 - b) * (lb - la));
      pole(lb + 0.5 * b * (lb - la));
    }
    if (fraction(a) && fraction(b)) {
      line(" ");
      const std::vector<RecordValue> at = {std::string(">>> Unusual configuration at xi="), la};
      for (const std::string& text : modelling::format_record("(A,G12.4)", at))
        std::fprintf(stderr, "%s\n", text.c_str());
      line("    A pole may be missing in the expansion");
      write("(4G12.4)", {sp.MU[l - 2], a, b, c});
    }
  }
  if (dropped) line(">>> Too many poles or zeros: the expansion is truncated");

  const bool insulating = st.base.BASEPAR > 0.0;
  if (insulating) {
    // Every listed entry changes sides, whichever list is longer.
    const int32_t used = std::max(sp.NPOLE, sp.NZEROS);
    std::swap_ranges(sp.POLE.begin(), sp.POLE.begin() + used, sp.ZERO.begin());
    std::swap(sp.NPOLE, sp.NZEROS);
    if (sp.MU[1] > 0.99999) sp.POLE[0] = 0.0;
  } else if (sp.MU[1] > 0.0) {
    sp.ZERO[0] = 0.0;
  }

  line(" ");
  line("Poles");
  for (int32_t k = 0; k < sp.NPOLE; ++k) write("(1P,6G12.5)", {sp.POLE[k]});
  line(" ");
  line("Zeros");
  for (int32_t k = 0; k < sp.NZEROS; ++k) write("(1P,6G12.5)", {sp.ZERO[k]});

  const double h = std::exp(ln_a / 2.0);
  const auto& p = sp.POLE;
  const auto& z = sp.ZERO;
  const int32_t np = sp.NPOLE;
  auto write_term = [&](int32_t k, double lambda, double coef) {
    write("(I5,1P,2G16.5)", {int64_t{k}, lambda, coef});
  };
  if (!insulating) {
    line(" ");
    line(" ");
    write("(A,1P,G16.5)", {std::string("   a0 ="), st.base.BASEPAR});
    line("    n    lambda(n)          a(n)");
    if (z[0] > 0.0) {
      double a0 = h;
      for (int32_t k = 0; k < np; ++k) a0 *= z[k] / p[k];
      write_term(0, 0.0, a0);
      std::vector<double> resid = {a0};
      for (int32_t n1 = 0; n1 < np; ++n1) {
        double a = h * (p[n1] - z[n1]) / p[n1];
        for (int32_t k = 0; k < np; ++k)
          if (k != n1) a *= (p[n1] - z[k]) / (p[n1] - p[k]);
        write_term(n1 + 1, p[n1], a);
        resid.push_back(a);
      }
      // The expansion's constant becomes a pole at the origin.
      std::copy_backward(sp.POLE.begin(), sp.POLE.begin() + np, sp.POLE.begin() + np + 1);
      sp.POLE[0] = 0.0;
      ++sp.NPOLE;
      std::copy(resid.begin(), resid.end(), sp.RESID.begin());
    } else {
      for (int32_t n1 = 0; n1 < np; ++n1) {
        double a = h;
        for (int32_t k = 0; k < n1; ++k) a *= (p[n1] - z[k + 1]) / (p[n1] - p[k]);
        if (n1 < np - 1) a *= p[n1] - z[n1 + 1];
        for (int32_t k = n1 + 1; k < np - 1; ++k) a *= (p[n1] - z[k + 1]) / (p[n1] - p[k]);
        if (n1 != np - 1) a /= p[n1] - p[np - 1];
        write_term(n1 + 1, p[n1], a);
        sp.RESID[n1] = a;
      }
    }
  } else {
    st.base.BASEPAR = h;
    line("");
    line("");
    write("(A,1P,G16.5)", {std::string("   a0 ="), st.base.BASEPAR});
    line("    n    lambda(n)          a(n)");
    for (int32_t n1 = 0; n1 < np; ++n1) {
      double a = -h * (p[n1] - z[n1]);
      for (int32_t k = 0; k < np; ++k)
        if (k != n1) a *= (p[n1] - z[k]) / (p[n1] - p[k]);
      write_term(n1 + 1, p[n1], a);
      sp.RESID[n1] = a;
    }
  }
  sp.A0 = st.base.BASEPAR;
}

void CFMODEL(int32_t& nlev, float* model) {
  RhoPlusState& st = rhoplus_state();
  const RPSPEC& sp = st.spectrum;
  const int32_t n = sp.NPOLE;
  if (n <= 0) return;
  std::vector<double> terms(2 * static_cast<size_t>(n)), coef(terms.size());
  for (int32_t k = 0; k < n; ++k) {
    terms[2 * k] = sp.RESID[k];
    terms[2 * k + 1] = sp.POLE[k];
  }
  CFSTEP(n, terms.data(), coef.data());
  std::vector<double> cf(2 * static_cast<size_t>(n) + 1);  // cf[0] is the constant
  cf[0] = sp.A0;
  std::copy(coef.begin(), coef.end(), cf.begin() + 1);
  if (sp.POLE[0] == 0.0) cf[2 * n] = 0.0;

  if (st.ctl.IPRINT > 0) {
    line("");
    line("Continued fraction coeffs");
    write("(1P,8G9.3)", std::vector<RecordValue>(cf.begin(), cf.end()));
  }
  line("");
  line("     Units are kilometers and siemens");
  line("level  depth      conductance   separation   total conductance");
  double depth = cf[0], sep = cf[0], total = 0.0;
  for (int32_t l = 1; l <= n; ++l) {
    const double sigma = l == 1 ? 1.0 / (MU0 * cf[1]) : 1.0 / (MU0 * cf[2 * l - 1] * sep);
    total += sigma;
    write("(I3,4G14.5)", {int64_t{l}, depth / 1000.0, sigma, sep / 1000.0, total});
    nlev = l;
    model[2 * (l - 1)] = static_cast<float>(depth / 1000.0);
    model[2 * (l - 1) + 1] = static_cast<float>(sigma);
    if (cf[2 * l] != 0.0) {
      sep = 1.0 / (cf[2 * l] * MU0 * sigma);
      depth += sep;
    } else {
      sep = 0.0;
    }
  }
  if (sp.POLE[0] != 0.0) {
    write("(3X,G14.5,6X,'--  ',3X,2G14.5)", {depth / 1000.0, sep / 1000.0});
    nlev = n + 1;
    model[2 * n] = static_cast<float>(depth / 1000.0);
    model[2 * n + 1] = -1.0f;
    line(" Model terminates with a perfect conductor");
  } else {
    line(" Model terminates with an insulator");
  }
}

}  // namespace qel::rhoplus
