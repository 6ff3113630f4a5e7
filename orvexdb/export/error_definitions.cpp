#include "export/error_definitions.h"

#include "prompt/prompt.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/number_format.h"
#include "util/numbers/print_numbers.h"
#include "util/runtime/program_preferences.h"

#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace orvex::output {

OutputErrorTerms error_terms_of(const util::ProgramPreferences& p,
                                const ErrorDefinitions& switches) {
  OutputErrorTerms t;
  static_cast<ErrorDefinitions&>(t) = switches;
  t.res_error_method = p.res_error_method;
  t.res_error_percent = p.res_error_percent;
  t.res_error_floor = p.res_error_floor;
  t.vp_error_percent = p.vp_error_percent;
  t.vp_error_floor = p.vp_error_floor;
  t.mx_error_percent = p.mx_error_percent;
  t.mx_error_floor = p.mx_error_floor;
  return t;
}

void keep_error_terms(const OutputErrorTerms& t, util::ProgramPreferences& p) {
  p.res_error_method = t.res_error_method;
  p.res_error_percent = t.res_error_percent;
  p.res_error_floor = t.res_error_floor;
  p.vp_error_percent = t.vp_error_percent;
  p.vp_error_floor = t.vp_error_floor;
  p.mx_error_percent = t.mx_error_percent;
  p.mx_error_floor = t.mx_error_floor;
}

namespace {

// One percent-and-floor pair with the messages of its checks.
struct PairCheck {
  const std::string& percent;
  const std::string& floor;
  const char* no_percent;
  const char* no_floor;
  const char* not_valid;
};

// The pair's absolute values, or nothing after its message was shown.
std::optional<std::pair<float, float>> checked_pair(const PairCheck& c) {
  const auto percent = util::entry_number(c.percent);
  if (!percent) return kestrine::prompt::message_box(c.no_percent), std::nullopt;
  const auto floor = util::entry_number(c.floor);
  if (!floor) return kestrine::prompt::message_box(c.no_floor), std::nullopt;
  if (*percent <= 0 && *floor <= 0) return kestrine::prompt::message_box(c.not_valid), std::nullopt;
  return std::pair{static_cast<float>(std::fabs(*percent)), static_cast<float>(std::fabs(*floor))};
}

// A non-negative number of the output window's distance weighting.
std::optional<float> checked_weighting(const std::string& text, const char* missing,
                                       const char* invalid) {
  const auto value = util::entry_number(text);
  if (!value) return kestrine::prompt::message_box(missing), std::nullopt;
  if (*value < 0) return kestrine::prompt::message_box(invalid), std::nullopt;
  return static_cast<float>(*value);
}

int16_t switch_of(int32_t box) { return box != 0 ? -1 : 0; }

void default_pair(float& percent, float& floor) {
  if (percent == 0 && floor == 0) percent = 5, floor = 1;
}

// The general text of a single as these boxes show it: "5", "0.1".
std::string single_text(float value) {
  std::string text = util::general_number_text(value, 7);
  if (text.front() == '.') text.insert(0, "0");
  if (text.rfind("-.", 0) == 0) text.insert(1, "0");
  return text;
}

}  // namespace

std::optional<OutputErrorTerms> checked_error_terms(const ErrorControls& controls,
                                                    const OutputErrorControls* output,
                                                    OutputErrorTerms start) {
  const bool res = controls.resistivity_chosen;
  const auto dc = checked_pair(res ? PairCheck{controls.res_percent, controls.res_floor,
                                               "You have not specified a Resistivity % error",
                                               "You have not specified a Resistivity error floor",
                                               "The resistivity error terms are not valid"}
                                   : PairCheck{controls.vp_percent, controls.vp_floor,
                                               "You have not specified a voltage % error",
                                               "You have not specified a voltage error floor",
                                               "The voltage error terms are not valid"});
  if (!dc) return std::nullopt;
  const auto mx = checked_pair(
      {controls.mx_percent, controls.mx_floor, "You have not specified an IP % error",
       "You have not specified an IP error floor", "The Mx error terms are not valid"});
  if (!mx) return std::nullopt;

  OutputErrorTerms& t = start;
  if (res) {
    std::tie(t.res_error_percent, t.res_error_floor) = *dc;
    t.res_error_method = 1;
  } else {
    std::tie(t.vp_error_percent, t.vp_error_floor) = *dc;
    t.res_error_method = 0;
  }
  std::tie(t.mx_error_percent, t.mx_error_floor) = *mx;
  if (!output) return t;

  t.ignore_database_errors = switch_of(output->ignore_database_errors);
  t.ubc_swap_electrodes = switch_of(output->swap_electrodes);
  t.ubc_ip_distance_weight = switch_of(output->ip_distance_weight);
  t.fix_vp_sign = switch_of(output->fix_vp_sign);
  const auto radius =
      checked_weighting(output->distance_radius, "You have not specified an IP error scale radius",
                        "The specified an IP error scale radius is invalid");
  if (!radius) return std::nullopt;
  const auto weight =
      checked_weighting(output->distance_weight, "You have not specified an IP error scale weight",
                        "The specified an IP error scale weight is invalid");
  if (!weight) return std::nullopt;
  t.ip_distance_radius = *radius;
  t.ip_distance_weight_scale = *weight;
  return t;
}

void show_error_terms(OutputErrorTerms& t, ErrorControls& controls, OutputErrorControls* output) {
  if (t.res_error_method != 1) t.res_error_method = 0;
  controls.resistivity_chosen = t.res_error_method == 1;
  default_pair(t.res_error_percent, t.res_error_floor);
  default_pair(t.vp_error_percent, t.vp_error_floor);
  default_pair(t.mx_error_percent, t.mx_error_floor);
  controls.res_percent = single_text(t.res_error_percent);
  controls.res_floor = single_text(t.res_error_floor);
  controls.vp_percent = single_text(t.vp_error_percent);
  controls.vp_floor = single_text(t.vp_error_floor);
  controls.mx_percent = single_text(t.mx_error_percent);
  controls.mx_floor = single_text(t.mx_error_floor);
  if (!output) return;

  output->ignore_database_errors = t.ignore_database_errors != 0 ? 1 : 0;
  output->swap_electrodes = t.ubc_swap_electrodes != 0 ? 1 : 0;
  output->fix_vp_sign = t.fix_vp_sign != 0 ? 1 : 0;
  output->ip_distance_weight = t.ubc_ip_distance_weight != 0 ? 1 : 0;
  if (t.ip_distance_radius < 0) t.ip_distance_radius = 0;
  if (t.ip_distance_weight_scale < 0) t.ip_distance_weight_scale = 0;
  output->distance_radius = util::format_pattern(t.ip_distance_radius, "0.0");
  output->distance_weight = util::format_pattern(t.ip_distance_weight_scale, "0.0");
}

}  // namespace orvex::output
