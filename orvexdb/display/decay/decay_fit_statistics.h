// A power-law model of an IP decay, a constant plus a power of time, fitted and checked
// over one program-wide table of samples. Both routines use the one variable
// x = 1000 / t ^ Tau (t in ms), so coefficients that decay_lsq fits are the ones that
// calc_decay_rms evaluates.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::display {

// Observed values at or below this mark a missing sample.
inline constexpr double decay_fit_missing = -99990.0;

// decay_fit_table: rows 1..n of (time in ms, observed value, model value). The caller
// fills the first two columns; calc_decay_rms writes the third.
class DecayFitTable {
 public:
  // Rows 1..n, all 0.
  void resize(int32_t n);
  int32_t rows() const { return static_cast<int32_t>(rows_.size()) - 1; }
  // Row 1..rows(), column 0..2; std::out_of_range outside.
  double& at(int32_t row, int column);
  double at(int32_t row, int column) const;

 private:
  std::vector<std::array<double, 3>> rows_{std::array<double, 3>{}};
};

DecayFitTable& decay_fit_table();

// The root-mean-square misfit of m = ac + bc x over the late samples, from row
// round(ndat / 16) (halves to even) when ndat is 30 or more, else from row 1; missing
// samples are left out. Every row's model value goes to column 2. Returns 0 and writes
// nothing when bc is not above 0 or Tau not above 0.1f. A time of 0 or below, or no
// sample to measure, raises std::domain_error; a table shorter than ndat raises
// std::out_of_range.
float calc_decay_rms(const int32_t& ndat, const float& ac, const float& bc, const float& Tau);

// Least-squares fit of y = ac + bc x for the exponent Tau. doAc and doBc (-1 or 0) choose
// the coefficients to fit; a held one keeps its value and is taken off the observed
// values. A decay sampled as a time series (scanRate above 0) uses rows round(ndat / 32)
// to round(ndat / 2 - 32), any other decay rows 2 to ndat - 1; missing samples are left
// out. With fewer than two samples, a two-coefficient slope not above 0, or a bc-alone
// fit whose Σxy is not above 0, ac and bc stay. A time of 0 or below in a used row or a
// degenerate two-coefficient fit raises std::domain_error, the coefficients unchanged.
void decay_lsq(const float& scanRate, const int32_t& ndat, float& ac, float& bc, const float& Tau,
               const int16_t& doAc, const int16_t& doBc);

}  // namespace orvex::display
