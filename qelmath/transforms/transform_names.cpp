#include "transforms/transform_names.h"

#include "base/paths.h"
#include "base/text.h"
#include "gridio/text/number_editing.h"

namespace qel::transforms {

namespace {

std::string trimmed(std::string_view s) { return std::string(kestrine::base::trim_blanks(s)); }

// Position in `name` where the cut base ends, looking only in the file-name part.
size_t cut_position(std::string_view name, bool temp_marker) {
  const std::string_view file = kestrine::base::file_name_part(name);
  const size_t start = name.size() - file.size();
  if (temp_marker) {
    const size_t at = file.rfind("_QZtmp.");
    if (at != std::string_view::npos) return start + at;
  }
  const size_t dot = file.rfind('.');
  return dot == std::string_view::npos ? name.size() : start + dot;
}

std::string three_digits(int32_t value) { return modelling::edit_integer(value, 3, 3); }

}  // namespace

std::string output_base_name(std::string_view name) {
  const std::string t = trimmed(name);
  return t.substr(0, cut_position(t, true));
}

std::string name_before_last_dot(std::string_view name) {
  const std::string t = trimmed(name);
  return t.substr(0, cut_position(t, false));
}

LogNames transform_log_names(std::string_view output, std::string_view work_base,
                             int32_t filter_index) {
  const std::string out = trimmed(output);
  const std::string base = out.find('~') != std::string::npos ? trimmed(work_base) : out;
  if (base.empty()) return {"trs_filter_" + three_digits(filter_index) + ".log", "power"};
  const std::string cut = output_base_name(base);
  return {cut + "_trs.log", cut + "_power"};
}

ReuseNames reuse_names(std::string_view work_base, int32_t option_digits, int32_t padding,
                       int32_t transform_mode) {
  const std::string base = trimmed(work_base);
  if (base.empty()) return {};
  const std::string prefix = name_before_last_dot(base);
  std::string tag;
  if (extension_mode_of(option_digits) >= 2)
    tag = "_trs_ext_";
  else if (detrend_option_of(option_digits) == 1)
    tag = "_trs_det_all_ext_";
  else
    tag = "_trs_det_ext_";
  const std::string stem = prefix + tag + three_digits(padding);
  ReuseNames names;
  names.padded = stem + ".grd";
  if (transform_mode != 0) names.fft = stem + "_fft.grd";
  return names;
}

}  // namespace qel::transforms
