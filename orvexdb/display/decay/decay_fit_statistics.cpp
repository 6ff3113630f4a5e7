#include "display/decay/decay_fit_statistics.h"
#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::display {

namespace {

// The model's variable for a sample time (ms), in single precision.
float power_variable(double time, float tau) {
  const float t = static_cast<float>(time);
  if (!(t > 0)) throw std::domain_error("a decay sample time is 0 or below");
  return 1000.0f / std::pow(t, tau);
}

bool missing(double observed) { return observed <= decay_fit_missing; }

}  // namespace

void DecayFitTable::resize(int32_t n) {
  rows_.assign(static_cast<size_t>(n < 0 ? 0 : n) + 1, std::array<double, 3>{});
}

double& DecayFitTable::at(int32_t row, int column) {
  if (row < 1 || row > rows() || column < 0 || column > 2)
    throw std::out_of_range("decay fit table row " + std::to_string(row));
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

double DecayFitTable::at(int32_t row, int column) const {
  return const_cast<DecayFitTable*>(this)->at(row, column);
}

DecayFitTable& decay_fit_table() {
  static DecayFitTable table;
  return table;
}

float calc_decay_rms(const int32_t& ndat, const float& ac, const float& bc, const float& Tau) {
  if (!(bc > 0) || !(Tau > 0.1f)) return 0.0f;
  DecayFitTable& table = decay_fit_table();
  if (ndat > table.rows()) throw std::out_of_range("the decay fit table holds too few rows");
  const int32_t first = ndat >= 30 ? kestrine::base::round_half_even_to_int32(ndat / 16.0) : 1;
  // Every model value is computed before any is stored, so a bad time stores nothing.
  std::vector<float> model(static_cast<size_t>(ndat < 0 ? 0 : ndat) + 1, 0.0f);
  for (int32_t i = 1; i <= ndat; ++i)
    model[static_cast<size_t>(i)] = bc * power_variable(table.at(i, 0), Tau) + ac;
  float sum = 0.0f;
  int32_t count = 0;
  for (int32_t i = 1; i <= ndat; ++i) {
    const float m = model[static_cast<size_t>(i)];
    table.at(i, 2) = m;
    const double observed = table.at(i, 1);
    if (i < first || missing(observed)) continue;
    const float misfit = m - static_cast<float>(observed);
    sum += misfit * misfit;
    ++count;
  }
  if (count == 0) throw std::domain_error("the decay holds no sample to measure the misfit over");
  return std::sqrt(sum / static_cast<float>(count));
}

void decay_lsq(const float& scanRate, const int32_t& ndat, float& ac, float& bc, const float& Tau,
               const int16_t& doAc, const int16_t& doBc) {
  const DecayFitTable& table = decay_fit_table();
  int32_t first = 2, last = ndat - 1;
  if (scanRate > 0) {
    first = kestrine::base::round_half_even_to_int32(ndat / 32.0);
    last = kestrine::base::round_half_even_to_int32(ndat / 2.0 - 32.0);
  }
  if (last > table.rows()) throw std::out_of_range("the decay fit table holds too few rows");
  int32_t n = 0;
  double sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int32_t i = std::max(first, 1); i <= last; ++i) {
    const double observed = table.at(i, 1);
    if (missing(observed)) continue;
    const float x = power_variable(table.at(i, 0), Tau);
    float y = static_cast<float>(observed);
    if (doBc == 0)
      y -= x * bc;
    else if (doAc == 0)
      y -= ac;
    ++n;
    sx += x;
    sy += y;
    sxy += static_cast<double>(x) * y;
    sxx += static_cast<double>(x) * x;
  }
  if (n < 2) return;
  if (doBc == 0) {
    ac = static_cast<float>(sy / n);
  } else if (doAc != 0) {
    const double d = n * sxx - sx * sx;
    if (d == 0) throw std::domain_error("the decay samples do not determine a slope");
    const double slope = (n * sxy - sx * sy) / d;
    const double intercept = (sxx * sy - sx * sxy) / d;
    if (slope > 0) {
      ac = static_cast<float>(intercept);
      bc = static_cast<float>(slope);
    }
  } else if (sxy > 0) {
    // Least squares through the origin: the slope is Σxy / Σx².
    bc = static_cast<float>(sxy / sxx);
  }
}

}  // namespace orvex::display
