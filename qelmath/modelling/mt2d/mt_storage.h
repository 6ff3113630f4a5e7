// The shared storage of the two-dimensional MT family: what the Occam readers fill and the
// solver and response writer read. Fixed sizes, 1-based arrays (index 0 unused), one call
// at a time; every read overwrites it.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <string>

namespace qel::mt2d {

inline constexpr int32_t kMaxParams = 1800;
inline constexpr int32_t kMaxSites = 64;
inline constexpr int32_t kMaxFreqs = 128;
inline constexpr int32_t kMaxData = 2500;
inline constexpr int32_t kMaxLayers = 32;
inline constexpr int32_t kMaxBlocks = 128;
inline constexpr int32_t kMaxNodeY = 240;
inline constexpr int32_t kMaxMeshNodeZ = 54;
// Mesh rows plus the solver's air layers.
inline constexpr int32_t kMaxRows = 64;
inline constexpr int32_t kMaxFixedRes = 35;
inline constexpr int32_t kMaxStatics = 128;
inline constexpr int32_t kFreeCode = -99;

// Data type codes; 7 to 9 are the static-shift constraint data the model reader appends.
enum DataType : int32_t {
  kTeRho = 1,
  kTePhase = 2,
  kTipperReal = 3,
  kTipperImag = 4,
  kTmRho = 5,
  kTmPhase = 6,
  kStaticSum = 7,
  kStaticTe = 8,
  kStaticTm = 9,
};

// Which polarisations the data need.
enum MtMode : int32_t { kBothModes = 1, kTeOnly = 2, kTmOnly = 3 };

struct MtStorage {
  // Startup file.
  int32_t NP = 0;
  std::array<float, kMaxParams + 1> PARAM{};

  // Data file.
  int32_t NSITE = 0;
  std::array<std::string, kMaxSites + 1> SITNAM{};
  std::array<float, kMaxSites + 1> SITOFF{};
  int32_t NFREQ = 0;
  std::array<float, kMaxFreqs + 1> FREQS{};
  int32_t NDBLK = 0;
  int32_t NDATA = 0;
  std::array<float, kMaxData + 1> DATSIT{}, DATFRQ{}, DATTYP{}, DATVAL{}, DATERR{}, DATRSP{};
  int32_t MTMODE = 0;

  // Model and mesh files.
  float BINDOF = 0;
  int32_t NLAY = 0;
  std::array<int32_t, kMaxLayers + 1> NBLOCK{};
  int32_t NEXCEP = 0;
  std::array<int32_t, 3> IEXCEP{};  // the one exception's two parameter numbers
  float EXCVAL = 0;
  int32_t NODEY = 0, NODEZ = 0;
  int32_t NFIXR = 0;
  std::array<float, kMaxFixedRes + kMaxParams + 1> FIXRES{};
  std::array<float, kMaxNodeY> DY{};
  std::array<float, kMaxRows> DZ{};
  // ICODE[row][triangle][column]: triangle 1 top, 2 left, 3 bottom, 4 right.
  std::array<std::array<std::array<int32_t, kMaxNodeY + 1>, 5>, kMaxRows + 1> ICODE{};
  int32_t NMPAR = 0;
  std::array<int32_t, kMaxParams + 1> IPRES{};
  std::array<float, kMaxNodeY + 1> YNODE{};
  std::array<int32_t, kMaxSites + 1> ISNODE{};

  // Static-shift file.
  int32_t STTYPE = 0;
  int32_t NSTAT = 0;
  int32_t NSTPAR = 0;
  float STERR = 0;
  std::array<int32_t, kMaxStatics + 1> STSITE{}, STTYPC{}, STPAR{};
  std::array<float, kMaxStatics + 1> STVAL{};

  // Prejudice file.
  int32_t NPREJ = 0;
  std::array<float, kMaxParams + 1> PREJ{};
  std::array<int32_t, kMaxParams + 1> PREJW{};

  // Responses per site and frequency number, [site][frequency]: apparent resistivities,
  // phases in degrees and the TE tipper.
  using SiteTable = std::array<std::array<float, kMaxFreqs + 1>, kMaxSites + 1>;
  SiteTable RHOTE{}, PHSTE{}, RHOTM{}, PHSTM{};
  std::array<std::array<std::complex<float>, kMaxFreqs + 1>, kMaxSites + 1> TIPPER{};

  int32_t& icode(int32_t row, int32_t triangle, int32_t column) {
    return ICODE[row][triangle][column];
  }
};

// The family's one storage.
MtStorage& mt_storage();
void reset_mt_storage();

}  // namespace qel::mt2d
