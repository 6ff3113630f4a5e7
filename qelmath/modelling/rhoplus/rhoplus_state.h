// The shared state of the Rho+ one-dimensional MT inversion and bounds: units, constants,
// data, bands, controls, termination, the command table and the D+ working storage. One
// instance lives from loading to unloading; runs must not overlap.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qel::rhoplus {

// Data a run accepts; one more slot holds the datum the bound search inserts.
inline constexpr int32_t kMaxData = 101;
inline constexpr int32_t kDataSlots = kMaxData + 1;
// Rows of the D+ system: two per datum slot.
inline constexpr int32_t kMaxRows = 2 * kDataSlots;
// Sample points on the imaginary axis (variables of the D+ system).
inline constexpr int32_t kMaxLambda = 450;
inline constexpr int32_t kMaxCommands = 200;
inline constexpr int32_t kCommandWidth = 80;
inline constexpr int32_t kMaxBands = 4;

// Constants as the Rho+ routines compute with them.
inline constexpr double PI = 3.1415926535898;
inline constexpr double TWOPI = 6.28318508;
inline constexpr double MU0 = 1.25663706e-06;
inline constexpr double RADIAN = 0.01745329252;

struct RPUNIT {
  int32_t LUOUT = 6;  // the report; the standard output until a run opens its file
  int32_t LUINP = -1;
};

// One entry per datum; index 0 is datum 1.
struct RPDATA {
  std::array<double, kDataSlots> FREQ{}, RHO{}, DRHO{}, PHI{}, DPHI{}, DRHO0{}, DPHI0{}, WRHO{},
      WPHI{}, RSIGN{};
  int32_t NDATA = 0;
};

struct RPBAND {
  int32_t NBAND = 0;
  std::array<int32_t, kMaxBands> BANDLO{}, BANDHI{};
  std::array<double, kMaxBands> GAIN{};
  std::array<bool, kMaxBands> FREEGAIN{};
  bool GAINSET = false;
  bool OPTGAIN = false;
  bool KEEPDPHI = false;
  bool PHGAIN = false;   // phase data take part in the gain search
  bool PHJUDGE = false;  // a trial gain is judged by the phase fit alone
  bool ADJRHO = false;   // bands already searched keep their rho during later searches
  int32_t KBAND = 0;     // the band being searched (1-based)
  // Data as they were before the search; searched bands carry their optimum factor.
  std::array<double, kDataSlots> SAVRHO{}, SAVDRH{}, SAVPHI{}, SAVDPH{};
  bool BANDSOK = false;
};

// Bounds on apparent resistivity and phase: requested frequencies (negative for a phase
// bound), lower and upper bound per entry, and the search state of the current bound.
inline constexpr int32_t kMaxBounds = 2 * kMaxData;
inline constexpr int32_t kMaxBoundSteps = 41;
struct RPBND {
  int32_t NBND = 0;
  std::array<double, kMaxBounds> BNDFRQ{};
  std::array<std::array<double, kMaxBounds>, 2> BNDVAL{};  // [0] lower, [1] upper
  double CONFID = 0.0;
  double CMAX = 0.0;
  int32_t NSAMP = 0, J0 = 0;
  std::array<double, kMaxBoundSteps + 1> Y{};  // root-finder values, 1-based
};

struct RPCTL {
  int32_t IPRINT = 0;
  bool LOGRHO = false;
  bool VERBOSE = false;
  std::string PLOTSW = "   ";
};

struct RPBASE {
  std::string BASEWORD = std::string(10, ' ');
  double BASEPAR = 0.0;
};

// The command table. USES[0] holds the use limit, USES[k] the use count of line k.
struct RPCMD {
  std::array<std::string, kMaxCommands> LINES{};
  int32_t NCMD = 0;
  int32_t ECHO = -1;
  std::array<int32_t, kMaxCommands + 1> USES{};
  int32_t LUCMD = -1;
};

// D+ working storage.
struct RPFIT {
  int32_t NLAM = 0;
  std::array<double, kMaxLambda> LAMBDA{};
  int32_t NROWS = 0;
  int32_t NCOLS = 0;
  std::array<double, kMaxRows * kMaxLambda> AMAT{};
  std::array<double, kMaxRows> BVEC{};
  std::array<double, kMaxLambda> BL{}, BU{}, XSOL{}, W{};
  std::array<double, kMaxRows> ZZ{};
  std::array<double, kMaxRows*(kMaxRows + 2)> ACT{};
  std::array<int32_t, kMaxLambda + 1> ISTATE{};
  double CHIMIN = 0.0;
  std::array<double, 2 * kDataSlots> RESP{}, RESPSAVE{};
  bool QUIET = false;
};

// Poles and zeros of the response and its partial-fraction expansion.
inline constexpr int32_t kMaxPoles = 202;
struct RPSPEC {
  std::array<double, kMaxLambda + 2> MU{}, LAM{};  // room for the added sample and sentinel
  std::array<double, kMaxPoles> POLE{}, ZERO{}, RESID{};
  int32_t NPOLE = 0, NZEROS = 0;  // (NZERO is a system macro)
  double A0 = 0.0;
};

struct RhoPlusState {
  RPUNIT unit;
  RPDATA data;
  RPBAND band;
  RPCTL ctl;
  RPBASE base;
  RPCMD cmd;
  RPFIT fit;
  RPBND bnd;
  RPSPEC spectrum;
  std::array<double, 2 * kDataSlots> PRED{};  // predicted rho and phase per datum
  double CHICF = 0.0;           // continued fraction of the last chi-squared evaluation
  double XLO = 0.0, XHI = 0.0;  // bracket of the root finder
};

RhoPlusState& rhoplus_state();
// Back to the state at load.
void reset_rhoplus_state();

}  // namespace qel::rhoplus
