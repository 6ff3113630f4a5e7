#include "modelling/mt2d/forward_solver.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "modelling/mt2d/band_solve.h"
#include "modelling/mt2d/fem_solve.h"
#include "modelling/mt2d/mesh_preparation.h"
#include "modelling/mt2d/single_complex.h"
#include "modelling/mt2d/site_fields.h"

namespace qel::mt2d {

namespace {

using cfloat = std::complex<float>;

constexpr float kDegrees = 180.0F / kPi;

// The band matrix and right-hand side, allocated on first use and kept like the rest of
// the family's storage.
struct BandSystem {
  std::vector<cfloat> matrix, vector;
};

BandSystem& band_system() {
  static BandSystem b;
  if (b.matrix.empty()) {
    b.matrix.resize(static_cast<size_t>(kBandRows) * kBandColumns);
    b.vector.resize(static_cast<size_t>(kBandRows));
  }
  return b;
}

void use_te_layout(const MtStorage& s, SolverStorage& w) {
  w.IZ1 = 1;
  w.NZACT = s.NODEZ;
  for (int32_t j = 1; j <= s.NODEY; ++j) w.NSURF[j] = (j - 1) * w.NZACT + w.NZA + 1 + w.ITOP[j];
}

void use_tm_layout(const MtStorage& s, SolverStorage& w) {
  w.IZ1 = w.NZA + 1;
  w.NZACT = s.NODEZ - w.NZA;
  for (int32_t j = 1; j <= s.NODEY; ++j) w.NSURF[j] = (j - 1) * w.NZACT + 1 + w.ITOP[j];
}

// |z| squared the way the tables hold it: the modulus in double, stored single, squared.
float modulus_squared(cfloat z) {
  const double re = z.real(), im = z.imag();
  const float m = static_cast<float>(std::sqrt(re * re + im * im));
  return m * m;
}

float phase_degrees(cfloat z) { return std::atan2(z.imag(), z.real()) * kDegrees; }

// The responses of one site from the surface fields of its node column j.
void store_site(MtStorage& s, const SolverStorage& w, int32_t site, int32_t f, int32_t j,
                const cfloat* fevec) {
  const int32_t r = w.NZA + 1 + w.ITOP[j];
  const cfloat total = fevec[w.NSURF[j] - 1] + w.EPRIM[r];
  if (s.MTMODE == kTeOnly) {
    const cfloat z = divide(total, w.SURFT[j]);
    s.RHOTE[site][f] = modulus_squared(z) / w.OMU;
    s.PHSTE[site][f] = phase_degrees(z);
    s.TIPPER[site][f] = divide(w.SURFN[j], w.SURFT[j]);
  } else {
    // The along-strike field solved for in TM is -H, so the impedance has the opposite
    // sign; 180 degrees brings its phase back into the first quadrant.
    const cfloat z = divide(w.SURFT[j], total);
    s.RHOTM[site][f] = modulus_squared(z) / w.OMU;
    s.PHSTM[site][f] = phase_degrees(z) + 180.0F;
  }
}

// Every site at its own node column, whatever order the sites are listed in.
void site_pass(MtStorage& s, SolverStorage& w, int32_t f, const cfloat* fevec) {
  for (int32_t j = 1; j <= s.NODEY; ++j) {
    w.SURFN[j] = 0;
    w.SURFT[j] = 0;
    bool fields_done = false;
    for (int32_t site = 1; site <= s.NSITE; ++site) {
      if (s.ISNODE[site] != j) continue;
      if (!fields_done) site_fields(s, w, j, fevec);
      fields_done = true;
      store_site(s, w, site, f, j, fevec);
    }
  }
}

float datum_response(const MtStorage& s, int32_t site, int32_t f, int32_t type) {
  if (site < 1 || site > kMaxSites || f < 1 || f > kMaxFreqs)
    return std::numeric_limits<float>::quiet_NaN();
  switch (type) {
    case kTePhase:
      return s.PHSTE[site][f];
    case kTipperReal:
      return s.TIPPER[site][f].real();
    case kTipperImag:
      return s.TIPPER[site][f].imag();
    case kTmRho:
      return std::log10(s.RHOTM[site][f]);
    case kTmPhase:
      return s.PHSTM[site][f];
    default:
      return std::log10(s.RHOTE[site][f]);
  }
}

int32_t truncated(float v) { return static_cast<int32_t>(v + 0.1F); }

}  // namespace

void mt2d_solve(MtStorage& s, SolverStorage& w) {
  prepare_solver_mesh(s, w);
  const int32_t entry_mode = s.MTMODE;
  const bool known_mode =
      entry_mode == kBothModes || entry_mode == kTeOnly || entry_mode == kTmOnly;
  const int32_t passes = entry_mode == kBothModes ? 2 : 1;
  BandSystem& band = band_system();
  std::fill(band.matrix.begin(), band.matrix.end(), cfloat(0));
  std::fill(band.vector.begin(), band.vector.end(), cfloat(0));

  for (int32_t f = 1; known_mode && f <= s.NFREQ; ++f) {
    w.OMEGA = 2.0F * kPi * s.FREQS[f];
    w.OMU = w.OMEGA * kMu0;
    w.OEPS = w.OMEGA * kEps0;
    if (entry_mode == kBothModes) s.MTMODE = kTeOnly;
    for (w.IPASS = 1; w.IPASS <= passes; ++w.IPASS) {
      if (w.IPASS == 2) s.MTMODE = kTmOnly;
      if (s.MTMODE == kTmOnly)
        use_tm_layout(s, w);
      else
        use_te_layout(s, w);
      mt2d_fem_solve(s, w, band.matrix.data(), band.vector.data());
      site_pass(s, w, f, band.vector.data());
    }
  }
  s.MTMODE = entry_mode;
  remove_air_layers(s, w.NZA);
}

void mt2d_forward(MtStorage& s, SolverStorage& w) {
  for (int32_t i = 1; i <= s.NMPAR; ++i) s.FIXRES[s.NFIXR + i] = std::pow(10.0F, s.PARAM[i]);
  if (s.NSTPAR > 0 && s.NSTAT > 0)
    for (int32_t k = 1; k <= s.NSTAT; ++k)
      if (s.STPAR[k] != 0) s.STVAL[k] = s.PARAM[s.STPAR[k]];

  mt2d_solve(s, w);

  for (int32_t i = 1; i <= s.NDBLK; ++i) {
    const int32_t site = truncated(s.DATSIT[i]), f = truncated(s.DATFRQ[i]);
    const int32_t type = truncated(s.DATTYP[i]);
    float response = datum_response(s, site, f, type);
    for (int32_t k = 1; k <= s.NSTAT; ++k)
      if (s.STSITE[k] == site && s.STTYPC[k] == type) response += s.STVAL[k];
    s.DATRSP[i] = response;
  }

  float s1 = 0, s5 = 0;
  for (int32_t k = 1; k <= s.NSTAT; ++k) {
    if (s.STPAR[k] == 0) continue;
    if (s.STTYPC[k] == kTeRho) s1 += s.STVAL[k];
    if (s.STTYPC[k] == kTmRho) s5 += s.STVAL[k];
  }
  if (s.STTYPE == 1) s.DATRSP[s.NDBLK + 1] = s1 + s5;
  if (s.STTYPE == 2) {
    s.DATRSP[s.NDBLK + 1] = s1;
    s.DATRSP[s.NDBLK + 2] = s5;
  }
}

}  // namespace qel::mt2d
