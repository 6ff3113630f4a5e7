// Transfer functions of the potential-field transforms, one routine per operator, each
// the operator's value at one wavenumber (u, v) in cycles per grid cell, everything else
// read from the filter parameter block. Complex operators write their real and imaginary
// parts; the caller multiplies the Fourier coefficient by them. Where a step is single
// precision, the complex product or quotient is formed in 32-bit floats.
#pragma once

namespace qel::transforms {

// The vanishing-wavenumber limit: the single-precision 0.0001 widened.
constexpr double kWavenumberEps = static_cast<double>(0.0001f);

// 1 below `HF_CUTOFF`/8, falling linearly to 0 at k = 0.5, when 0 < `HF_CUTOFF` <= 1.
double high_wavenumber_taper(double k);

double SMOOTHING_FILTER_RESPONSE(double u, double v);
double CONTINUATION_RESPONSE(double u, double v);
double VERTICAL_INTEGRAL_RESPONSE(double u, double v);
double VERTICAL_DERIVATIVE_RESPONSE(double u, double v);
double CONTINUATION_RESIDUAL_RESPONSE(double u, double v);
double STRIKE_FILTER_RESPONSE(double u, double v);
double GRAVITY_LAYER_RESPONSE(double u, double v);
double MAGNETIC_LAYER_RESPONSE(double u, double v);
double TENSOR_TRANSFORM_RESPONSE(double u, double v);

void DIRECTIONAL_DERIVATIVE_RESPONSE(double u, double v, double& re, double& im);
void RTP_RESPONSE(double u, double v, double& re, double& im);
void RTE_RESPONSE(double u, double v, double& re, double& im);
void PSEUDO_GRAVITY_RESPONSE(double u, double v, double& re, double& im);
void PHASE_FLIP_RESPONSE(double u, double v, double& re, double& im);
void APPARENT_SUSCEPTIBILITY_RESPONSE(double u, double v, double& re, double& im);
// Field components from the total field: Tx and Ty are minus the east and north
// components; the signed vertical cosine keeps them right for negative inclinations.
void TX_RESPONSE(double u, double v, double& re, double& im);
void TY_RESPONSE(double u, double v, double& re, double& im);
void TZ_RESPONSE(double u, double v, double& re, double& im);

}  // namespace qel::transforms
