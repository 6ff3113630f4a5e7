// Static-shift bands: up to four bands of consecutive data, each with a gain on apparent
// resistivity (held as its log10). Band 1 is the reference; the others are frozen (their
// given gain applies) or free (the gain that best fits the rest of the sounding is
// searched for by Brent minimisation of the D+ misfit).
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// Statuses of the band checks and the gain search.
inline constexpr int32_t kBandEndsBeforeStart = -1013;
inline constexpr int32_t kBandBeforeFirstDatum = -1014;
inline constexpr int32_t kBandAfterLastDatum = -1015;
inline constexpr int32_t kBandsOverlap = -1016;
inline constexpr int32_t kBandsOutOfOrder = -1017;
inline constexpr int32_t kNoPhaseData = -1018;
inline constexpr int32_t kBandWithoutRho = -1019;
inline constexpr int32_t kNoRhoLeft = -1020;
inline constexpr int32_t kNotASearchedBand = -1027;

// No bands, no gain search, phase errors kept. status = 0.
void RESETBANDS(int32_t& status);
// Multiplies the rho data (and errors) of band 1 and of every frozen band by their given
// gains and reports them; with no free band left the search is switched off.
void apply_given_gains();
// The misfit of the D+ fit with the rho data of band KBAND scaled by 10^g (the phase
// misfit alone when PHJUDGE). The band's data are as before on every return. status: 0,
// -1027 (KBAND is the reference band or no band) or the fit's failure (result 0).
double GAINFIT(double g, int32_t& status);
// Searches the gain of every free band; results in GAIN, SAVRHO and SAVDRH.
void OPTGAINS();
// The whole gain optimisation of a run: fits and misfit tables before and after the
// optimum gains (ndata, data: the caller's table). CHIMIN ends as the fit after them.
void optimise_gains(int32_t ndata, float* data, int32_t& status);
// Validates the band table and prunes data outside the bands. mode -5 or -2: phase data
// are required. status 0 or -1013 to -1020.
void PRUNEBANDS(int32_t mode, int32_t& status);

}  // namespace qel::rhoplus
