#include "transforms/design/filter_setup.h"

#include <cmath>
#include <numbers>

#include "transforms/design/filter_parameters.h"
#include "transforms/filters/filter_record.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

void SET_MAGNETIC_DIRECTIONS() {
  FilterParameters& p = filter_parameters();
  const double d = p.RPARAM[0] * p.DEG_TO_RAD, i = p.RPARAM[1] * p.DEG_TO_RAD;
  const double dm = p.RPARAM[2] * p.DEG_TO_RAD, im = p.RPARAM[3] * p.DEG_TO_RAD;
  const auto floored = [](double c) {
    constexpr double kFloor = static_cast<double>(0.01f);
    if (std::fabs(c) >= kFloor) return c;
    return c < 0.0 ? -kFloor : kFloor;
  };
  p.FIELD_COS_X = std::cos(i) * std::sin(d);
  p.FIELD_COS_Y = std::cos(i) * std::cos(d);
  p.FIELD_COS_Z = floored(std::sin(i));
  p.MAG_COS_X = std::cos(im) * std::sin(dm);
  p.MAG_COS_Y = std::cos(im) * std::cos(dm);
  p.MAG_COS_Z = floored(std::sin(im));
  p.FIELD_COS_Z2 = p.FIELD_COS_Z * p.FIELD_COS_Z;
  p.MAG_COS_Z2 = p.MAG_COS_Z * p.MAG_COS_Z;
  p.FIELD_MAG_COS_Z = p.FIELD_COS_Z * p.MAG_COS_Z;
}

void SET_FILTER_PARAMETERS(int32_t code, int32_t window_width, int32_t /*extension_mode*/,
                           int32_t transform_mode, float hf, float lf, float azimuth,
                           const std::array<int32_t, 3>& iparams,
                           const std::array<float, 8>& rparams, double dx, double dy,
                           int32_t& status) {
  FilterParameters& p = filter_parameters();
  p.PI = kPi;
  p.TWO_PI = 2.0 * kPi;
  p.DEG_TO_RAD = kPi / 180.0;
  p.CELL_DX = dx;
  p.CELL_DY = dy;
  p.CELL_RATIO = std::fabs(dy) > 0.0 ? dx / dy : 1.0;

  p.HF_CUTOFF = hf;
  p.WINDOW_WIDTH = window_width;
  p.IPARAM = iparams;
  p.LF_CUTOFF = lf;
  p.AZIMUTH = azimuth;
  p.STRIKE_BLOCK = transform_mode;
  p.RPARAM = rparams;
  p.CODE = code;

  const FilterRecord* f = find_filter(code);
  if (f != nullptr && f->directions != nullptr) {
    f->directions();
  } else if (code == FIELD_DIRECTIONS_ONLY_CODE) {
    SET_MAGNETIC_DIRECTIONS();
  }

  // The set-up takes every code of this range, with or without a filter of its own, and
  // beyond it only the codes whose record has a set-up.
  const bool open_range = code >= FIRST_FILTER_CODE && code <= LAST_OPEN_SET_UP_CODE;
  if (!open_range && (f == nullptr || f->describe == nullptr)) {
    setup::integer("Filter Index is invalid: ", code, 6);
    status = kFilterCodeInvalid;
    return;
  }
  if (f != nullptr && f->describe != nullptr) {
    f->describe(status);
  } else {
    // Codes without a transform of their own describe the field only.
    setup::magnetic_lines();
  }
}

}  // namespace qel::transforms
