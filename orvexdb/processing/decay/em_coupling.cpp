#include "processing/decay/em_coupling.h"

#include "dao/dao_value.h"
#include "processing/decay/chargeability_rules.h"
#include "processing/processing_state.h"
#include "prompt/prompt.h"
#include "util/numbers/number_format.h"

#include <cmath>
#include <stdexcept>

namespace orvex::processing {

namespace {

// Window time in seconds; a window centred at 0 cannot take part.
double window_seconds(const DecayMatrix& decay, int32_t i) {
  const double t = decay.at(1, i) / 1000.0;
  if (t == 0.0) throw std::domain_error("a window centred at 0");
  return t;
}

double sample_x(float rate, size_t j) { return rate / (1000.0 * static_cast<double>(j + 1)); }

}  // namespace

void calc_em_coupling_curve(int32_t n) {
  ProcessingState& s = processing_state();
  const EmCouplingModel& model = s.em_model;
  const int32_t m = model.EMC_nwind;
  if (m < 1) throw std::domain_error("EM coupling model without a running-mean span");
  std::vector<float>& c = s.em_curve_values;
  std::vector<float>& mean = s.em_curve_means;
  c.assign(static_cast<size_t>(std::max(n, 0)), 0.0f);
  mean.assign(c.size(), 0.0f);
  for (int32_t i = 2 * m + 1; i <= n; ++i) {
    const double t = static_cast<double>(model.EMC_dt) * i;
    const float offset = static_cast<float>(model.EMC_hc / 1000.0);
    if (offset >= static_cast<float>(t)) continue;
    c[static_cast<size_t>(i - 1)] = static_cast<float>(
        -model.EMC_ha / std::pow(t - model.EMC_hc / 1000.0, static_cast<double>(model.EMC_hb)));
  }
  float sum = 0.0f;
  for (int32_t i = 1; i <= std::min(2 * m, n); ++i) sum += c[static_cast<size_t>(i - 1)];
  for (int32_t i = 1; i <= n; ++i) {
    mean[static_cast<size_t>(i - 1)] = sum / static_cast<float>(m) / 2.0f;
    const int32_t k = (i + 2 * m > n) ? n : i + 2 * m;
    sum = sum - c[static_cast<size_t>(i - 1)] + c[static_cast<size_t>(k - 1)];
  }
}

bool load_em_model(kestrine::dao::Recordset& reading, int32_t em_mode) {
  EmCouplingModel& model = processing_state().em_model;
  model.EMC_nwind = reading.Fields("EMC_nwind").value().as_long();
  model.EMC_dt = reading.Fields("EMC_dt").value().as_single();
  model.EMC_ha = reading.Fields("EMC_ha").value().as_single();
  model.EMC_hb = reading.Fields("EMC_hb").value().as_single();
  model.EMC_hc = reading.Fields("EMC_hc").value().as_single();
  const kestrine::dao::Value apply = reading.Fields("EMC_apply").value();
  const bool applies = !apply.is_null() && apply.as_long() != 0;
  return applies && em_mode == 1 && model.EMC_dt > 0 && model.EMC_nwind > 0 && model.EMC_ha != 0 &&
         model.EMC_ha >= -9990 && model.EMC_hb > 0;
}

bool ask_em_amplitude() {
  float& amplitude = processing_state().em_amplitude;
  if (amplitude == 0) amplitude = 1;
  const auto answer = kestrine::prompt::input_box("Enter EM amplitude", "EM decay removal",
                                                  util::format_pattern(amplitude, "0.00"));
  if (!answer) return false;
  const auto value = kestrine::dao::parse_number(*answer);
  if (!value || !std::isfinite(*value)) return false;
  amplitude = static_cast<float>(*value);
  return true;
}

void fit_em_amplitude(const DecayMatrix* windows, const std::vector<float>* samples, float rate) {
  if (processing_state().em_amplitude == 0) processing_state().em_amplitude = 1;
  double s11 = 0, s12 = 0, s22 = 0, s1v = 0, s2v = 0;
  int rows = 0;
  const auto add = [&](double f1, double f2, double v) {
    if (!(v > missing_below) || !std::isfinite(v)) return;
    s11 += f1 * f1;
    s12 += f1 * f2;
    s22 += f2 * f2;
    s1v += v * f1;
    s2v += v * f2;
    ++rows;
  };
  if (windows) {
    for (int32_t i = 1; i <= windows->windows(); ++i) {
      const double t = window_seconds(*windows, i);
      add(1 / t, 1 / (t * t), windows->at(4, i));
    }
  } else {
    for (size_t j = 0; j < samples->size(); ++j) {
      const double x = sample_x(rate, j);
      add(std::pow(x, -0.725), std::exp(-x), (*samples)[j]);
    }
  }
  const double d = s11 * s22 - s12 * s12;
  if (rows < 2 || d == 0 || !std::isfinite(d)) throw std::domain_error("degenerate EM fit");
  processing_state().em_amplitude = static_cast<float>((s2v * s11 - s1v * s12) / d);
}

void remove_em_decay(DecayMatrix* windows, std::vector<float>* samples, float rate) {
  const double alpha = processing_state().em_amplitude;
  if (windows) {
    for (int32_t i = 1; i <= windows->windows(); ++i) {
      const double t = window_seconds(*windows, i);
      for (int32_t c : {4, 5})
        windows->at(c, i) = static_cast<float>(windows->at(c, i) - alpha / (t * t));
    }
  } else {
    for (size_t j = 0; j < samples->size(); ++j)
      (*samples)[j] = static_cast<float>((*samples)[j] - alpha * std::exp(-sample_x(rate, j)));
  }
}

}  // namespace orvex::processing
