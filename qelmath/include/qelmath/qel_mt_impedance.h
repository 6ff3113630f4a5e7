/* Exported routines: MT impedance estimation and conversions for one frequency.
 *
 * A complex argument is two floats, real part first. Impedances are in field units
 * (mV/km per nT): the apparent resistivity is 0.2*|Z|^2/FREQ ohm-m.
 *
 * MTCOMP: remote-reference impedance tensor and tipper from the averaged spectra of seven
 * channel positions. ICHAN(7) gives each position's code: 1 Hx, 2 Hy, 3 Hz, 4 Ex, 5 Ey,
 * 6 Rx, 7 Ry (the reference), 0 unused; codes 1, 2, 4, 5, 6, 7 must be present. SPEC(7,7)
 * column-major: SPEC(i,i) the auto-power of position i; for i < j, SPEC(j,i) the real and
 * SPEC(i,j) the imaginary part of the cross-power of positions i and j, which must be
 * formed as mean(conj(channel i) * channel j). With that convention the estimates are Z;
 * the conjugate convention yields conj(Z), a phase of the wrong sign. ANGLE (degrees)
 * turns the horizontal axes when |ANGLE| > 0.01. Outputs: ZT(6) Zxx, Zyx, Tzx, Zxy, Zyy,
 * Tzy (Tzx and Tzy zero without an Hz channel); VARZ(6) their variances over NDF degrees
 * of freedom (elements 3 and 6 left as they were without Hz); RHOA, PHASE (degrees), DRHO
 * (error of log10 RHOA) and DPHASE (degrees), each (4) in the order xx, yx, xy, yy.
 * STATUS 0; -1 when the reference determinant or the Rx auto-power is zero (nothing
 * written), or when an impedance modulus exceeds 1.0E10 or an estimate is not finite
 * (ZT written, nothing else).
 *
 * Conversions for period T seconds, omega = 6.283184/T, mu0 = 1.2566368E-6, SI units,
 * angles in degrees: CONVR2Z the impedance of resistivity RHO and phase PHI;
 * CONVZ2R |Z|^2/(omega*mu0); CONVZ2P the phase of Z (T unused); CONVR2C the C-response
 * Z/(i*omega*mu0) in metres. */
#ifndef QELMATH_QEL_MT_IMPEDANCE_H
#define QELMATH_QEL_MT_IMPEDANCE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void MTCOMP(const float* freq, const float* angle, const float* ndf, const int32_t* ichan,
            const float* spec, float* zt, float* varz, float* rhoa, float* phase, float* drho,
            float* dphase, int32_t* status);

void CONVR2Z(float* z, const float* rho, const float* phi, const float* t);
float CONVZ2R(const float* z, const float* t);
float CONVZ2P(const float* z, const float* t);
void CONVR2C(float* c, const float* rho, const float* phi, const float* t);

#ifdef __cplusplus
}
#endif

#endif
