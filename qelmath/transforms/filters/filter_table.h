// The one list of transform filters: the name of each code, the code callers pass as the
// filter index (stored in callers' settings and in reuse-file names, so it never
// changes), and the record that holds everything else about the filter (its own file in
// filters/). The order is the catalogue's. A new filter is one record file and one line
// here.
//
// The band of a code carries behaviour, for codes with a record and without one alike
// (the constants are in filter_code.h):
//   below 100    no filter: the set-up refuses the code, the symmetric design too;
//   100 to 199   real operators, even in both wavenumbers: the convolution designs give
//                them a symmetric kernel of which one quadrant is stored;
//   200 and up   complex operators: the designs give them a full kernel and the general
//                convolution pass (a record says so in `is_complex`);
//   200 itself   no filter: the set-up only sets the field directions;
//   100 to 212   the set-up takes the code even without a record of its own; beyond 212
//                only a record with a set-up.
// So a new real filter takes a free code below 200 and a complex one a free code from 213
// up; the table test names a record whose kind and band disagree.
#pragma once

#define QEL_FILTERS(X)                                                   \
  X(FILTER_SMOOTHING, 100, smoothing_filter)                             \
  X(FILTER_CONTINUATION, 101, continuation_filter)                       \
  X(FILTER_VERTICAL_DERIVATIVE, 102, vertical_derivative_filter)         \
  X(FILTER_MAGNETIC_LAYER, 103, magnetic_layer_filter)                   \
  X(FILTER_GRAVITY_LAYER, 104, gravity_layer_filter)                     \
  X(FILTER_CONTINUATION_RESIDUAL, 105, continuation_residual_filter)     \
  X(FILTER_TOTAL_GRADIENT, 106, total_gradient_filter)                   \
  X(FILTER_EULER, 107, euler_filter)                                     \
  X(FILTER_SPECTRAL_SLOPE, 108, spectral_slope_filter)                   \
  X(FILTER_TILT_MAP, 109, tilt_map_filter)                               \
  X(FILTER_GRADIENT_MAGNITUDE, 110, gradient_magnitude_filter)           \
  X(FILTER_VERTICAL_INTEGRAL, 111, vertical_integral_filter)             \
  X(FILTER_HOLE_FILL, 112, hole_fill_filter)                             \
  X(FILTER_MULTILAYER_CONTINUATION, 114, multilayer_continuation_filter) \
  X(FILTER_STRIKE, 115, strike_filter)                                   \
  X(FILTER_TENSOR, 116, tensor_filter)                                   \
  X(FILTER_POLE_REDUCTION, 201, pole_reduction_filter)                   \
  X(FILTER_EQUATOR_REDUCTION, 202, equator_reduction_filter)             \
  X(FILTER_PSEUDO_GRAVITY, 203, pseudo_gravity_filter)                   \
  X(FILTER_HORIZONTAL_DERIVATIVE, 204, horizontal_derivative_filter)     \
  X(FILTER_ENSEMBLE, 205, ensemble_filter)                               \
  X(FILTER_DXDZ, 206, dxdz_filter)                                       \
  X(FILTER_DYDZ, 207, dydz_filter)                                       \
  X(FILTER_DXDY, 208, dxdy_filter)                                       \
  X(FILTER_DX_INTEGRAL, 209, dx_integral_filter)                         \
  X(FILTER_DZ_INTEGRAL, 210, dz_integral_filter)                         \
  X(FILTER_PHASE_FLIP, 211, phase_flip_filter)                           \
  X(FILTER_VRMI, 212, vrmi_filter)                                       \
  X(FILTER_APPARENT_SUSCEPTIBILITY, 217, apparent_susceptibility_filter) \
  X(FILTER_FIELD_X, 312, field_x_filter)                                 \
  X(FILTER_FIELD_Y, 313, field_y_filter)                                 \
  X(FILTER_FIELD_Z, 314, field_z_filter)                                 \
  /* the next filter's line goes above this one */
