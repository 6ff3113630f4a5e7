#include "transforms/design/filter_setup.h"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "gridio/text/number_editing.h"
#include "gridio/text/unit_io.h"
#include "transforms/design/filter_parameters.h"

namespace qel::transforms {

namespace {

using modelling::edit_fixed;
using modelling::edit_integer;

constexpr double kPi = std::numbers::pi;

void log_line(std::string_view text) {
  modelling::write_line(filter_parameters().LOG_HANDLE, text);
}

void log_value(std::string_view label, double value, int width, int decimals) {
  log_line(std::string(label) + edit_fixed(value, width, decimals));
}

void log_pair(std::string_view label, double a, double b) {
  log_line(std::string(label) + edit_fixed(a, 6, 1) + edit_fixed(b, 6, 1));
}

void log_yes_no(std::string_view label, bool yes) {
  log_line(std::string(label) + (yes ? "Yes" : "No"));
}

void set_name(std::string_view name) {
  FilterParameters& p = filter_parameters();
  p.FILTER_NAME = std::string(name);
  p.FILTER_NAME_LEN = static_cast<int32_t>(name.size());
}

void log_high_frequency() {
  const float hf = filter_parameters().HF_CUTOFF;
  if (hf > 0.0f && hf <= 1.0f) log_value("High Frequency Cutoff: ", hf, 10, 4);
}

void log_magnetic_lines() {
  const FilterParameters& p = filter_parameters();
  log_pair("Incl, Dec: ", p.RPARAM[1], p.RPARAM[0]);
  log_pair("Remanent Incl, Dec: ", p.RPARAM[3], p.RPARAM[2]);
  log_yes_no("Stabilization Applied: ", p.IPARAM[1] != 0);
}

// A length given in ground units, stored in cells.
void to_cells(float& length) { length = static_cast<float>(length / filter_parameters().CELL_DX); }

// Into [-90, 90): a strike has no sense of direction.
float strike_azimuth(float a) {
  if (a >= 360.0f) {
    a = std::fmod(a, 360.0f);
  } else if (a < 0.0f) {
    a = 360.0f - std::fmod(-a, 360.0f);
  }
  if (a >= 180.0f) a -= 180.0f;
  if (a >= 90.0f) a -= 180.0f;
  return a;
}

float phase_flip_azimuth(float a) { return a >= 0.0f ? std::fmod(a, 360.0f) : a + 360.0f; }

void derivative_lines(std::string_view header, int32_t& status, bool check) {
  const FilterParameters& p = filter_parameters();
  if (check && std::fabs(p.RPARAM[0]) < 0.01f) {
    log_value("Derivative Order is invalid: ", p.RPARAM[0], 10, 2);
    status = kDerivativeOrderInvalid;
  }
  if (!header.empty()) log_line(header);
  log_value("Order: ", p.RPARAM[0], 10, 2);
  log_value("Direction: ", p.RPARAM[1], 10, 2);
  log_value("Grid azim: ", p.AZIMUTH, 10, 2);
  log_high_frequency();
}

void describe_strike_filter() {
  FilterParameters& p = filter_parameters();
  log_line("Strike filter: ");
  log_value("Azim: ", p.AZIMUTH, 6, 1);
  p.AZIMUTH = strike_azimuth(p.AZIMUTH);
  if (p.STRIKE_BLOCK != 0) {
    log_value("Block: ", p.RPARAM[0], 10, 2);
    log_value("Roll-off: ", p.RPARAM[1], 10, 2);
    log_value("Crossline-filter: ", p.RPARAM[2], 10, 2);
    to_cells(p.RPARAM[2]);
    p.RPARAM[1] = std::fmin(0.5f * p.RPARAM[0], std::fmax(std::fabs(p.RPARAM[1]), 1.0f));
  } else {
    const double a = p.AZIMUTH * p.DEG_TO_RAD;
    p.RPARAM[1] = static_cast<float>(std::cos(a));
    p.RPARAM[2] = static_cast<float>(std::sin(a));
  }
  set_name("SF");
}

void describe_map(int32_t option, bool from_field) {
  const FilterParameters& p = filter_parameters();
  // Named by what the map computes: option 0 is the angle from the total gradient.
  if (option == 0) {
    log_line("Theta map     ");
    set_name("ThetaMap");
  } else if (option == 2) {
    log_line("TDX map     ");
    set_name("TDXMap");
  } else {
    log_line("Tilt map      ");
    set_name("TiltMap");
  }
  if (from_field) {
    log_line("Calculated using mag field components");
    log_pair("Incl, Dec: ", p.RPARAM[1], p.RPARAM[0]);
  } else {
    log_line("Calculated using mag derivative components");
  }
  log_value("HF: ", p.HF_CUTOFF, 10, 4);
}

void describe_multilayer(int32_t& status) {
  FilterParameters& p = filter_parameters();
  const bool resid = p.IPARAM[1] != 0;
  log_line("Multilayer Continuation: ");
  log_yes_no("Resid: ", resid);
  log_value("Min level: ", p.RPARAM[0], 9, 1);
  log_value("Max level: ", p.RPARAM[1], 9, 1);
  log_value("Increment: ", p.RPARAM[2], 9, 2);
  log_value("Min gradient: ", p.RPARAM[3], 9, 2);
  log_line(resid ? "Model Orientation: Highest continuation elevations are at the top of the model"
                 : "Model Orientation: Lowest continuation elevations are at the top of the model");
  // The levels are stepped from the start to the end: a step that does not advance
  // would never finish.
  if (!(p.RPARAM[2] > 0.0f) || !(p.RPARAM[1] > p.RPARAM[0])) status = kFilterParameterInvalid;
  to_cells(p.RPARAM[0]);
  to_cells(p.RPARAM[1]);
  to_cells(p.RPARAM[2]);
  set_name("MLC");
}

void describe_spectral_slope(int32_t& status) {
  const FilterParameters& p = filter_parameters();
  log_line("Log spectral slope: ");
  log_line("Window width: " + edit_integer(p.WINDOW_WIDTH, 2));
  log_line("Window step: " + edit_integer(p.IPARAM[0], 2));
  // The window moves by its step and its spectrum fills a 256-bin table whose band
  // limits need at least 16 cells.
  if (p.IPARAM[0] < 1 || p.WINDOW_WIDTH < 16 || p.WINDOW_WIDTH > 512) {
    status = kFilterParameterInvalid;
  }
  set_name("LogSpectralSlope");
}

void describe_vrmi() {
  FilterParameters& p = filter_parameters();
  log_line("TMI VRMI: ");
  log_pair("Incl, Dec: ", p.RPARAM[1], p.RPARAM[0]);
  log_yes_no("Stabilization Applied: ", p.IPARAM[1] != 0);
  log_value("Layer thickness: ", p.RPARAM[2], 6, 1);
  log_yes_no("Multilayer: ", p.IPARAM[2] != 0);
  if (p.IPARAM[2] != 0) to_cells(p.RPARAM[2]);
  log_yes_no("Variable VRMI: ", p.RPARAM[5] != 0.0f);
  set_name("VRMI");
}

void describe(int32_t code, int32_t& status) {
  FilterParameters& p = filter_parameters();
  switch (code) {
    case 100:
      log_line("Smoothing filter");
      log_yes_no("Residual: ", p.IPARAM[1] != 0);
      log_high_frequency();
      set_name("Smoothing");
      return;
    case 101:
      log_line("Continuation:");
      log_value("Distance: ", p.RPARAM[0], 10, 4);
      to_cells(p.RPARAM[0]);
      set_name("Continuation");
      return;
    case 102:
      log_line("Vert gradient: ");
      log_value("Order: ", p.RPARAM[0], 8, 2);
      log_value("HF: ", p.HF_CUTOFF, 10, 4);
      set_name("VG");
      return;
    case 103:
    case 104:
      log_line(code == 103 ? "Magnetic layer extraction: " : "Gravity layer extraction: ");
      log_value("Top: ", p.RPARAM[0], 10, 4);
      log_value("Thick: ", p.RPARAM[1], 10, 4);
      to_cells(p.RPARAM[0]);
      to_cells(p.RPARAM[1]);
      set_name(code == 103 ? "MLE" : "GLE");
      return;
    case 105:
      log_line("Reste Residual: ");
      log_line("Polynomial Order: " + edit_integer(p.IPARAM[0], 2));
      log_value("UC dist: ", p.RPARAM[0], 10, 4);
      to_cells(p.RPARAM[0]);
      set_name("Reste");
      return;
    case 106:
      log_line("Total gradient: ");
      log_value("HF: ", p.HF_CUTOFF, 10, 4);
      if (p.IPARAM[1] != 0) {
        log_line("VI: Yes");
        log_value("LF: ", p.LF_CUTOFF, 10, 4);
      } else {
        log_line("VI: No");
      }
      p.RPARAM[0] = 1.0f;
      set_name("AS");
      return;
    case 107:
      log_line("Euler decon: ");
      log_line("Window step: " + edit_integer(p.IPARAM[0], 2));
      log_value("Sensor height: ", p.RPARAM[0], 9, 1);
      log_value("Mag Background: ", p.RPARAM[1], 9, 1);
      log_value("SI: ", p.RPARAM[2], 10, 4);
      log_value("Top limit: ", p.RPARAM[3], 9, 1);
      log_value("Bottom limit: ", p.RPARAM[4], 9, 1);
      log_value("Misfit %: ", p.RPARAM[5], 6, 1);
      p.RPARAM[0] = 1.0f;
      set_name("ED");
      return;
    case 108:
      describe_spectral_slope(status);
      return;
    case 109:
      describe_map(p.IPARAM[1], p.IPARAM[2] == 1);
      return;
    case 110:
      log_line("Magnitude of horizontal gradient: ");
      log_high_frequency();
      set_name("Magnitude_HG");
      return;
    case 111:
      log_line("Vertical integral: ");
      log_value("Order: ", p.RPARAM[0], 4, 1);
      log_value("LF: ", p.LF_CUTOFF, 10, 4);
      if (p.IPARAM[1] != 0) {
        log_line("AS: Yes");
        log_high_frequency();
      } else {
        log_line("AS: No");
      }
      set_name("VI");
      return;
    case 112:
      log_line("Hole fill: ");
      set_name("HoleFill");
      return;
    case 114:
      describe_multilayer(status);
      return;
    case 115:
      describe_strike_filter();
      return;
    case 116:
      log_line("Tensor transform: ");
      log_value("Azim: ", p.AZIMUTH, 6, 1);
      set_name("Tensor");
      return;
    case 201:
      log_line("Reduction to the pole: ");
      log_magnetic_lines();
      log_yes_no("Variable RTP: ", p.IPARAM[2] != 0);
      set_name("RTP");
      return;
    case 202:
      log_line("Reduction to the equator: ");
      log_magnetic_lines();
      set_name("RTE");
      return;
    case 203:
      log_line("Mag pseudo gravity: ");
      log_magnetic_lines();
      set_name("MagPseudoGrav");
      return;
    case 204:
      derivative_lines("horizontal grad", status, true);
      set_name("HG");
      return;
    case 205:
      derivative_lines("", status, false);
      return;
    case 206:
      derivative_lines("grad d2dxdz: ", status, true);
      set_name("DxDz");
      return;
    case 207:
      derivative_lines("grad d2dydz: ", status, true);
      set_name("DyDz");
      return;
    case 208:
      derivative_lines("grad d2dxdy: ", status, true);
      set_name("DxDy");
      return;
    case 209:
      derivative_lines("grad izdx/dy: ", status, true);
      set_name("DxVI");
      return;
    case 210:
      derivative_lines("grad izdz: ", status, true);
      set_name("DzVI");
      return;
    case 211:
      log_line("Phase flip: ");
      p.AZIMUTH = phase_flip_azimuth(p.AZIMUTH);
      log_value("Azim: ", p.AZIMUTH, 6, 1);
      set_name("PhaseFlip");
      return;
    case 212:
      describe_vrmi();
      return;
    case 217:
      log_line("App susc:");
      log_magnetic_lines();
      log_value("Field: ", p.RPARAM[4], 10, 2);
      log_value("Prism: ", p.RPARAM[5], 10, 2);
      log_value("Susc depth: ", p.RPARAM[6], 10, 2);
      log_high_frequency();
      to_cells(p.RPARAM[5]);
      to_cells(p.RPARAM[6]);
      set_name("AppSusc");
      return;
    default:
      // Codes without a transform of their own (113, 117 to 200) describe the field only.
      log_magnetic_lines();
      return;
  }
}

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

  if ((code >= 200 && code <= 203) || code == 212 || code == 217 ||
      (code == 109 && p.IPARAM[2] == 1)) {
    SET_MAGNETIC_DIRECTIONS();
  }
  if (code == 116) set_filter_direction(p.AZIMUTH);
  if (code >= 204 && code <= 211)
    set_filter_direction(static_cast<double>(p.RPARAM[1]) - p.AZIMUTH);

  if (code < 100 || (code > 212 && code != 217)) {
    log_line("Filter Index is invalid: " + edit_integer(code, 6));
    status = kFilterCodeInvalid;
    return;
  }
  describe(code, status);
}

}  // namespace qel::transforms
