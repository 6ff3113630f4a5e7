// The record that holds everything one transform filter brings: its code, the name the
// set-up gives it, the parameters it reads, and its entry points in the set-up, in the
// wavenumber-domain application, on disk and in the two convolution designs, with the
// routes through the driver that depend on its options. Each filter (or family sharing
// most of its code) defines its records in its own file under filters/; the table in
// filter_table.h is the one place that lists them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "transforms/filters/filter_code.h"

namespace qel::transforms {

// Where a parameter arrives: the driver's argument and the field of the parameter block.
enum class FilterSlot {
  HF_CUTOFF,
  LF_CUTOFF,
  AZIMUTH,
  WINDOW_WIDTH,
  IPARAM1,
  IPARAM2,
  IPARAM3,
  RPARAM1,
  RPARAM2,
  RPARAM3,
  RPARAM4,
  RPARAM5,
  RPARAM6,
  RPARAM7,
  RPARAM8,
};

enum class FilterUnit {
  Plain,  // stored as passed
  Cells,  // a ground length the set-up stores in cells
};

struct FilterParameter {
  FilterSlot slot;
  std::string_view meaning;  // as lists and help show it
  FilterUnit unit = FilterUnit::Plain;
};

using FilterIparams = std::array<int32_t, 3>;
using FilterRparams = std::array<float, 8>;
// A route that depends on the options the caller passed with the code.
using FilterOptionRule = bool (*)(const FilterIparams&, const FilterRparams&);
// A real operator at wavenumbers (u, v) in cycles per cell.
using RealResponse = double (*)(double u, double v);
// The value of a cell from its x, y and z components; option: IPARAM(2).
using ComponentCombination = float (*)(int32_t option, float x, float y, float z);

struct FilterRecord {
  int32_t code = 0;
  // FILTER_NAME as the set-up gives it; empty when the set-up keeps the previous name or
  // the caller names it.
  std::string_view name{};
  std::string_view title{};  // what the filter does, as lists show it
  std::span<const FilterParameter> parameters{};
  // Its operators are complex (a filter made of complex operators, the ensemble, VRMI,
  // counts as one): the convolution designs give it a full kernel and the general pass.
  // The band of its code must say the same (filter_table.h).
  bool is_complex = false;

  // Set-up: the direction work done before the code is checked; nullptr for none.
  void (*directions)() = nullptr;
  // Set-up: the log lines, the name and the lengths put in cells; nullptr when the
  // set-up refuses the code (the caller sets the block itself).
  void (*describe)(int32_t& status) = nullptr;

  // FFTRSP: the operator applied to one coefficient f (a complex pair) at wavenumbers
  // u, v (cycles per cell) and radius k; nullptr leaves the coefficient unchanged.
  void (*apply)(double u, double v, float k, float* f) = nullptr;
  // The real factor `apply` multiplies by when it is one and even in u and in v (it reads
  // them squared): FFTRSP then evaluates it once for the four coefficients (+-u, +-v).
  RealResponse even_response = nullptr;
  // The disk transform's operator where it differs from `apply`; fx, fy are the signed
  // frequency indices of the coefficient.
  void (*apply_on_disk)(double u, double v, int32_t fx, int32_t fy, float* f) = nullptr;
  // General convolution design: the complex operator at (u, v), im preset to 0; nullptr
  // when the design has no samples for the code.
  void (*general)(double u, double v, double& re, double& im) = nullptr;
  // Symmetric convolution design: the real operator sampled at (u, v); nullptr when the
  // code has no symmetric form.
  RealResponse symmetric = nullptr;
  // Symmetric convolution design: a quadrant kernel built directly instead of sampled.
  void (*kernel)(int32_t n1, int32_t n2, float* c) = nullptr;
  // The value of a cell from its components, for filters combined from component grids.
  ComponentCombination combine = nullptr;

  // The whole filter is `apply` on one forward transform.
  bool single_operator = false;
  // FFTRSP makes the coefficients sum to 0, so the inverse transform is 0 at the first
  // grid node (field components).
  bool zero_sum = false;
  // Runs its own way in every transform mode.
  bool every_mode = false;
  // Has a way through the in-memory transform.
  bool in_memory = false;
  // Runs in the in-memory transform only; other modes are refused with a line of their own.
  bool in_memory_only = false;
  // The symmetric convolution pass combines the filtered value with the horizontal
  // gradients around the cell through `combine`.
  bool convolution_gradients = false;
  // Combined from component grids in the in-memory transform.
  FilterOptionRule combined = nullptr;
  // Has an operator on disk besides a single operator's.
  FilterOptionRule on_disk = nullptr;
  // Works with a field direction that varies over the grid, panel by panel.
  FilterOptionRule by_panels = nullptr;
};

// The record of every filter, each defined in its own file.
#define QEL_DECLARE_FILTER(name, code, record) extern const FilterRecord record;
QEL_FILTERS(QEL_DECLARE_FILTER)
#undef QEL_DECLARE_FILTER

// Every filter, in the order of the table.
std::span<const FilterRecord* const> filter_records();
// The code each line of the table gives, in the same order: a record must carry the code
// of its table line.
std::span<const int32_t> filter_record_codes();

// The record of a filter code; nullptr for codes no filter has.
const FilterRecord* find_filter(int32_t code);

// Whether the convolution designs take the code's operator as complex: a record says so
// itself, a code without one by its band.
bool complex_filter_code(int32_t code);

// Option rules that do not depend on the options.
template <bool V>
bool always_route(const FilterIparams&, const FilterRparams&) {
  return V;
}

}  // namespace qel::transforms
