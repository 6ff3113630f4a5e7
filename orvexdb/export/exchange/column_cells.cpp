#include "export/exchange/column_cells.h"

#include "export/output_numbers.h"

#include "base/text.h"
#include "processing/processing_state.h"
#include "util/parsing/text_fields.h"

#include <algorithm>
#include <cmath>

namespace orvex::output {

std::string null_cell(std::string_view null_text, int32_t width) {
  return util::pad_left(kestrine::base::trim_blanks(null_text), width);
}

std::string value_cell(std::optional<double> value, std::string_view pattern, int32_t width,
                       CellForm form, std::string_view null_text) {
  if (!value || !std::isfinite(*value)) return null_cell(null_text, width);
  const int32_t room = form == CellForm::Bare ? width : width - 1;
  const std::optional<std::string> text = shortened_number_cell(*value, pattern, room);
  if (!text) return null_cell(null_text, width);
  switch (form) {
    case CellForm::Parted:
      return " " + *text;
    case CellForm::Trailed:
      return *text + " ";
    case CellForm::Led:
      return util::pad_left(*text, width);
    case CellForm::Bare:
      break;
  }
  return *text;
}

std::string text_cell(std::string_view text, int32_t width) {
  return " " + util::pad_left(text, width - 1);
}

DecayCellRules decay_cell_rules(const OutputOptions& o) {
  return {o.positive_mx_only != 0, o.output_flag_values != 0, o.output_secondary != 0};
}

bool decay_windows_written(float mx, const DecayCellRules& rules) {
  if (!(mx > -9999.0f)) return false;
  return !(mx <= 0 && rules.positive_mx_only && !rules.flag_values);
}

std::optional<double> self_potential_shown(double sp) {
  return sp > -9990 ? std::optional<double>(sp) : std::nullopt;
}

std::optional<double> standard_deviation_shown(double sd) {
  return sd > -9990 ? std::optional<double>(sd) : std::nullopt;
}

std::optional<double> voltage_shown(double vp) {
  const auto v = static_cast<float>(vp);
  return std::fabs(v + 9999.0f) <= 0.1f ? std::nullopt : std::optional<double>(v);
}

std::optional<double> resistivity_shown(double rho, bool shown) {
  const auto r = static_cast<float>(rho);
  return std::fabs(r + 99999.0f) > 0.1f && shown ? std::optional<double>(r) : std::nullopt;
}

std::optional<double> chargeability_shown(double mx, const DecayCellRules& rules) {
  const auto m = static_cast<float>(mx);
  return decay_windows_written(m, rules) ? std::optional<double>(m) : std::nullopt;
}

std::optional<double> contact_resistance_shown(const LineEntry& reading) {
  return reading.CRxCount < 1 ? std::nullopt : std::optional<double>(reading.ContactResistance);
}

double stack_count(const LineEntry& reading, bool average) {
  return average && reading.IPCount != 1 ? reading.IPCount : reading.RepeatCount;
}

std::string decay_window_cell(float mx, float vp, int32_t column, const WindowTable& window_table,
                              int32_t i, std::string_view null_text, const DecayCellRules& rules) {
  if (!decay_windows_written(mx, rules)) return null_cell(null_text, 12);
  float value = window_table(i, column);
  if (missing_window_value(value)) return null_cell(null_text, 12);
  if (rules.secondary) value *= vp;
  return value_cell(value, "0.00000", 12, CellForm::Parted, null_text);
}

void encode_decay_data(float mx, float vp, int32_t column, const WindowTable& window_table,
                       const std::string& null_text, const DecayCellRules& rules,
                       std::string& cells) {
  cells.clear();
  const int32_t n = std::min(processing::current_window_set().NumWindows, window_table.rows());
  for (int32_t i = 1; i <= n; ++i)
    cells += decay_window_cell(mx, vp, column, window_table, i, null_text, rules);
}

void calculate_TD_chargeability(const WindowTable& window_table, float& mx,
                                float& total_chargeability) {
  const processing::TimeWindowSet& set = processing::current_window_set();
  const int32_t n =
      std::min({set.NumWindows, window_table.rows(), static_cast<int32_t>(set.Windows.size()),
                static_cast<int32_t>(set.Widths.size())});
  auto centre = [&](int32_t i) { return set.Windows[static_cast<std::size_t>(i - 1)]; };
  auto width = [&](int32_t i) { return set.Widths[static_cast<std::size_t>(i - 1)]; };
  auto start = [&](int32_t i) { return centre(i) - width(i) / 2; };
  auto end = [&](int32_t i) { return centre(i) + width(i) / 2; };

  mx = -9999.0f;
  if (set.MxStart < set.MxEnd) {
    int32_t i = 1;
    while (i <= n && !(end(i) > set.MxStart)) ++i;
    if (i <= n) {
      float b = std::max(start(i), set.MxStart);
      float s = 0, t = 0;
      for (; i <= n && b < set.MxEnd; ++i) {
        const float f = std::min(end(i), set.MxEnd);
        if (window_table(i, 1) > -9990.0f) {
          t += f - b;
          s += window_table(i, 1) * (f - b);
        }
        b = f;
      }
      if (t > 0) mx = s / t;
    }
  }

  float weighted = 0, widths = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (!(centre(i) > 0) || !(window_table(i, 1) > -9990.0f)) continue;
    weighted += window_table(i, 1) * width(i);
    widths += width(i);
  }
  total_chargeability = widths > 0 ? weighted / widths : -999.0f;
}

}  // namespace orvex::output
