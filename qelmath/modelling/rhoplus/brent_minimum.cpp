#include "modelling/rhoplus/brent_minimum.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

constexpr double kGold = 1.6180340051651;         // 1.618034 in single precision
constexpr double kGoldStep = 0.3819659948348999;  // 0.381966 in single precision
constexpr double kStepLimit = 100.0;
constexpr double kTiny = 1e-20;
constexpr double kZeps = 1e-10;
constexpr int kMaxIterations = 100;

double with_sign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

void report(std::vector<modelling::RecordValue> values) {
  modelling::write_free_form(rhoplus_state().unit.LUOUT, values);
}

}  // namespace

void BRACKET(double& ax, double& bx, double& cx, double& fa, double& fb, double& fc,
             const Objective& f) {
  fa = f(ax);
  fb = f(bx);
  if (fb > fa) {
    std::swap(ax, bx);
    std::swap(fa, fb);
  }
  cx = bx + kGold * (bx - ax);
  fc = f(cx);
  while (fb > fc) {
    const double r = (bx - ax) * (fb - fc);
    const double q = (bx - cx) * (fb - fa);
    double u = bx - ((bx - cx) * q - (bx - ax) * r) /
                        (2.0 * with_sign(std::max(std::fabs(q - r), kTiny), q - r));
    const double ulim = bx + kStepLimit * (cx - bx);
    double fu = 0.0;
    if ((bx - u) * (u - cx) > 0.0) {
      fu = f(u);
      if (fu < fc) {
        ax = bx;
        bx = u;
        fa = fb;
        fb = fu;
        return;
      }
      if (fu > fb) {
        cx = u;
        fc = fu;
        return;
      }
      u = cx + kGold * (cx - bx);
      fu = f(u);
    } else if ((cx - u) * (u - ulim) > 0.0) {
      fu = f(u);
      if (fu < fc) {
        bx = cx;
        cx = u;
        u = cx + kGold * (cx - bx);
        fb = fc;
        fc = fu;
        fu = f(u);
      }
    } else if ((u - ulim) * (ulim - cx) >= 0.0) {
      u = ulim;
      fu = f(u);
    } else {
      u = cx + kGold * (cx - bx);
      fu = f(u);
    }
    ax = bx;
    bx = cx;
    cx = u;
    fa = fb;
    fb = fc;
    fc = fu;
  }
}

double BRENTMIN(double ax, double bx, double cx, const Objective& f, double tol, double& xmin) {
  double a = std::min(ax, cx), b = std::max(ax, cx);
  double x = bx, w = bx, v = bx;
  double fx = f(x), fw = fx, fv = fx;
  double d = 0.0, e = 0.0;
  for (int iter = 1; iter <= kMaxIterations; ++iter) {
    const double xm = 0.5 * (a + b);
    const double tol1 = tol * std::fabs(x) + kZeps;
    const double tol2 = 2.0 * tol1;
    if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) {
      if (rhoplus_state().ctl.IPRINT > 0)
        report(
            {std::string("Gain search converged at "), int64_t{iter}, std::string(" iterations")});
      xmin = x;
      return fx;
    }
    bool golden = true;
    if (std::fabs(e) > tol1) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0.0) p = -p;
      q = std::fabs(q);
      const double etemp = e;
      e = d;
      if (!(std::fabs(p) >= std::fabs(0.5 * q * etemp) || p <= q * (a - x) || p >= q * (b - x))) {
        golden = false;
        d = p / q;
        const double u = x + d;
        if (u - a < tol2 || b - u < tol2) d = with_sign(tol1, xm - x);
      }
    }
    if (golden) {
      e = x >= xm ? a - x : b - x;
      d = kGoldStep * e;
    }
    const double u = std::fabs(d) >= tol1 ? x + d : x + with_sign(tol1, d);
    const double fu = f(u);
    if (fu <= fx) {
      (u >= x ? a : b) = x;
      v = w;
      w = x;
      x = u;
      fv = fw;
      fw = fx;
      fx = fu;
    } else {
      (u < x ? a : b) = u;
      if (fu <= fw || w == x) {
        v = w;
        w = u;
        fv = fw;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  report({std::string("Warning Brent minimum-finder exceeded "), int64_t{kMaxIterations},
          std::string(" iterations")});
  xmin = x;
  return fx;
}

}  // namespace qel::rhoplus
