#include "transforms/filters/setup_lines.h"

#include <cmath>
#include <string>

#include "gridio/text/number_editing.h"
#include "gridio/text/unit_io.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"

namespace qel::transforms::setup {

namespace {

float& slot_value(FilterParameters& p, FilterSlot slot) {
  switch (slot) {
    case FilterSlot::HF_CUTOFF:
      return p.HF_CUTOFF;
    case FilterSlot::LF_CUTOFF:
      return p.LF_CUTOFF;
    case FilterSlot::AZIMUTH:
      return p.AZIMUTH;
    default:
      return p.RPARAM[static_cast<size_t>(slot) - static_cast<size_t>(FilterSlot::RPARAM1)];
  }
}

bool real_slot(FilterSlot slot) {
  return slot != FilterSlot::WINDOW_WIDTH && slot != FilterSlot::IPARAM1 &&
         slot != FilterSlot::IPARAM2 && slot != FilterSlot::IPARAM3;
}

}  // namespace

void line(std::string_view text) { modelling::write_line(filter_parameters().LOG_HANDLE, text); }

void value(std::string_view label, double v, int width, int decimals) {
  line(std::string(label) + modelling::edit_fixed(v, width, decimals));
}

void integer(std::string_view label, int32_t v, int width) {
  line(std::string(label) + modelling::edit_integer(v, width));
}

void pair(std::string_view label, double a, double b) {
  line(std::string(label) + modelling::edit_fixed(a, 6, 1) + modelling::edit_fixed(b, 6, 1));
}

void yes_no(std::string_view label, bool yes) { line(std::string(label) + (yes ? "Yes" : "No")); }

void name(std::string_view name) {
  FilterParameters& p = filter_parameters();
  p.FILTER_NAME = std::string(name);
  p.FILTER_NAME_LEN = static_cast<int32_t>(name.size());
}

void high_frequency() {
  const float hf = filter_parameters().HF_CUTOFF;
  if (hf > 0.0f && hf <= 1.0f) value("High Frequency Cutoff: ", hf, 10, 4);
}

void magnetic_lines() {
  const FilterParameters& p = filter_parameters();
  pair("Incl, Dec: ", p.RPARAM[1], p.RPARAM[0]);
  pair("Remanent Incl, Dec: ", p.RPARAM[3], p.RPARAM[2]);
  yes_no("Stabilization Applied: ", p.IPARAM[1] != 0);
}

void derivative_lines(std::string_view header, int32_t& status, bool check) {
  const FilterParameters& p = filter_parameters();
  if (check && std::fabs(p.RPARAM[0]) < 0.01f) {
    value("Derivative Order is invalid: ", p.RPARAM[0], 10, 2);
    status = kDerivativeOrderInvalid;
  }
  if (!header.empty()) line(header);
  value("Order: ", p.RPARAM[0], 10, 2);
  value("Direction: ", p.RPARAM[1], 10, 2);
  value("Grid azim: ", p.AZIMUTH, 10, 2);
  high_frequency();
}

void lengths_to_cells(std::span<const FilterParameter> parameters) {
  FilterParameters& p = filter_parameters();
  for (const FilterParameter& q : parameters) {
    if (q.unit != FilterUnit::Cells || !real_slot(q.slot)) continue;
    float& length = slot_value(p, q.slot);
    length = static_cast<float>(length / p.CELL_DX);
  }
}

void magnetic_directions() { SET_MAGNETIC_DIRECTIONS(); }

void derivative_direction() {
  const FilterParameters& p = filter_parameters();
  set_filter_direction(static_cast<double>(p.RPARAM[1]) - p.AZIMUTH);
}

}  // namespace qel::transforms::setup
