// The cells of the data lines of the column text files: values in fixed widths that
// lose decimals, never digits, when they are wide (a value whose whole part does not fit
// is written as missing); the missing-value cells; the window cells of a reading's
// decay; and the chargeability of a window table over the Mx interval.
#pragma once

#include "export/exchange/line_entry.h"
#include "export/output_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::output {

// How a value stands in its cell.
enum class CellForm {
  Parted,   // one blank, then the value right-aligned in the rest
  Bare,     // the value right-aligned in the whole cell (the first column of a line)
  Led,      // the value right-aligned with at least one blank before it, so it never
            // joins the cell before it (a cell written without its own blank)
  Trailed,  // the value right-aligned in all but the last character, then a blank
};

// The missing-value text right-aligned in the cell's width.
std::string null_cell(std::string_view null_text, int32_t width);

// The value by the pattern in a cell of `width` characters (its blank included); the
// null cell when the value is missing or even its whole part does not fit.
std::string value_cell(std::optional<double> value, std::string_view pattern, int32_t width,
                       CellForm form, std::string_view null_text);

// A text cell of `width` characters: one blank and the text right-aligned in the rest,
// cut when longer.
std::string text_cell(std::string_view text, int32_t width = 11);

// The switches of the options that the window cells read.
struct DecayCellRules {
  bool positive_mx_only = false;
  bool flag_values = false;
  bool secondary = false;  // "Output Secondary Voltages": the window values times Vp
};
DecayCellRules decay_cell_rules(const OutputOptions& o);

// Whether a reading's windows are written at all: Mx above -9999, and above 0 when only
// positive Mx are output (unless flag values are).
bool decay_windows_written(float mx, const DecayCellRules& rules);

// The values the cells of a data line show; none stands for the null text.
// Self potential and standard deviation above -9990.
std::optional<double> self_potential_shown(double sp);
std::optional<double> standard_deviation_shown(double sd);
// The voltage as a single, none within 0.1 of the missing-value marker -9999.
std::optional<double> voltage_shown(double vp);
// The resistivity as a single, none within 0.1 of -99999 or when the reading's
// resistivity is not to be shown (`shown`: used, not averaged, or flag values output).
std::optional<double> resistivity_shown(double rho, bool shown);
// The Mx as a single where its windows are written (decay_windows_written).
std::optional<double> chargeability_shown(double mx, const DecayCellRules& rules);
// The mean contact resistance of the entry, none when it has none.
std::optional<double> contact_resistance_shown(const LineEntry& reading);
// The stack count: the Mx values combined when averaging combined other than one, else
// the reading's repeats.
double stack_count(const LineEntry& reading, bool average);

// The 12 characters of window i of the table's column: its value with "0.00000" (times
// vp for secondary voltages) after a blank, or a blank and the null text.
std::string decay_window_cell(float mx, float vp, int32_t column, const WindowTable& window_table,
                              int32_t i, std::string_view null_text, const DecayCellRules& rules);

// The window cells of a reading, one per output window of the current window set.
void encode_decay_data(float mx, float vp, int32_t column, const WindowTable& window_table,
                       const std::string& null_text, const DecayCellRules& rules,
                       std::string& cells);

// Column 1 of the window table integrated over the current window set's Mx interval
// (each window weighted by the part of it after the end of the previous step), -9999
// when the interval is empty or reversed or meets no window; and the width-weighted mean
// over all windows, -999 when none counts. Sums in single precision.
void calculate_TD_chargeability(const WindowTable& window_table, float& mx,
                                float& total_chargeability);

}  // namespace orvex::output
