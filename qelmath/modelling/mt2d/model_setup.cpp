#include "modelling/mt2d/model_setup.h"

#include <algorithm>
#include <memory>
#include <cstdlib>
#include <vector>

#include "modelling/mt2d/occam_status.h"

namespace qel::mt2d {

namespace {

using BlockParams = std::array<std::array<int32_t, kMaxBlocks + 1>, kMaxLayers + 1>;

// Numbers every block holding a "?" triangle, top layer first, left to right.
int32_t number_parameters(MtStorage& s, const ModelLayout& layout, BlockParams& params) {
  const int32_t ncol = s.NODEY - 1, nrow = s.NODEZ - 1;
  int32_t first_row = 1;
  int32_t p = 0;
  for (int32_t l = 1; l <= s.NLAY; ++l) {
    const int32_t last_row = std::min(first_row + layout.rows[l] - 1, nrow);
    int32_t first_col = 1;
    for (int32_t b = 1; b <= s.NBLOCK[l]; ++b) {
      params[l][b] = 0;
      const int32_t last_col = std::min(first_col + std::abs(layout.width[l][b]) - 1, ncol);
      auto each_free = [&](auto&& visit) {
        for (int32_t r = first_row; r <= last_row; ++r)
          for (int32_t t = 1; t <= 4; ++t)
            for (int32_t c = first_col; c <= last_col; ++c)
              if (layout.codes[r][t][c] == '?') visit(r, t, c);
      };
      bool free = false;
      each_free([&](int32_t, int32_t, int32_t) { free = true; });
      if (free) {
        if (++p > kMaxParams) return kStaticsNoParamRoom;
        params[l][b] = p;
        s.IPRES[p] = s.NFIXR + p;
        each_free([&](int32_t r, int32_t t, int32_t c) { s.icode(r, t, c) = s.NFIXR + p; });
      }
      first_col += std::abs(layout.width[l][b]);
    }
    first_row += layout.rows[l];
  }
  s.NMPAR = p;
  return 0;
}

// Every triangle must name a resistivity: a fixed one, a parameter's, or the air code
// NRES + 1 the solver knows.
int32_t check_codes(const MtStorage& s, const ModelLayout& layout) {
  const int32_t air = s.NFIXR + s.NMPAR + 1;
  for (int32_t r = 1; r < s.NODEZ; ++r)
    for (int32_t t = 1; t <= 4; ++t)
      for (int32_t c = 1; c < s.NODEY; ++c) {
        const char ch = layout.codes[r][t][c];
        if (ch == '?') {
          if (s.ICODE[r][t][c] == kFreeCode) return kFreeOutsideBlocks;
          continue;
        }
        const int32_t k = code_value(ch);
        if ((k < 0 || k > s.NFIXR) && k != air) return kCodeNotFixed;
      }
  return 0;
}

int32_t set_exception(MtStorage& s, const ModelLayout& layout, const BlockParams& params) {
  if (s.NEXCEP != 1) return 0;
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t l = layout.exception[2 * k], b = layout.exception[2 * k + 1];
    if (l < 1 || l > s.NLAY || b < 1 || b > s.NBLOCK[l]) return kExceptionBlock;
    s.IEXCEP[k + 1] = params[l][b];
  }
  if (s.IEXCEP[1] == 0 && s.IEXCEP[2] == 0) return kExceptionFixed;
  return 0;
}

void set_node_positions(MtStorage& s, const ModelLayout& layout) {
  float left = 0;
  if (s.NLAY >= 1 && s.NBLOCK[1] >= 1)
    for (int32_t c = 1; c <= std::min(std::abs(layout.width[1][1]), s.NODEY - 1); ++c)
      left += s.DY[c];
  s.YNODE[1] = s.BINDOF - left;
  for (int32_t j = 1; j < s.NODEY; ++j) s.YNODE[j + 1] = s.YNODE[j] + s.DY[j];
}

int32_t place_stations(MtStorage& s, const ModelLayout& layout) {
  std::vector<bool> boundary(static_cast<size_t>(s.NODEY) + 1, false);
  if (s.NLAY >= 1) {
    int32_t node = 1;
    for (int32_t b = 1; b <= s.NBLOCK[1]; ++b) {
      node += layout.width[1][b];
      if (node >= 1 && node <= s.NODEY) boundary[static_cast<size_t>(node)] = true;
    }
  }
  s.ISNODE.fill(0);
  for (int32_t i = 1; i <= s.NSITE; ++i) {
    const float y = s.SITOFF[i];
    int32_t j = 2;
    while (j <= s.NODEY && s.YNODE[j] < y) ++j;
    if (j > s.NODEY) return kStationOffMesh;
    int32_t node = 0;
    if (y - s.YNODE[j - 1] >= s.YNODE[j] - y)
      node = boundary[static_cast<size_t>(j)] ? j - 1 : j;
    else
      node = boundary[static_cast<size_t>(j - 1)] ? j : j - 1;
    for (int32_t k = 1; k < i; ++k)
      if (s.ISNODE[k] == node) return kStationsShareNode;
    s.ISNODE[i] = node;
  }
  return 0;
}

int32_t number_statics(MtStorage& s, float& te_sum, float& tm_sum) {
  s.NSTPAR = 0;
  if (s.NSTAT == 0) s.STTYPE = 0;
  for (int32_t i = 1; i <= s.NSTAT; ++i) {
    if (s.STPAR[i] == 0) continue;
    const int32_t p = s.NMPAR + s.NSTPAR + 1;
    if (p > kMaxParams) return kStaticsNoParamRoom;
    s.STPAR[i] = p;
    ++s.NSTPAR;
    if (s.STTYPC[i] == kTeRho)
      te_sum += s.STVAL[i];
    else if (s.STTYPC[i] == kTmRho)
      tm_sum += s.STVAL[i];
    else
      return kStaticsNotResistivity;
  }
  return 0;
}

void append_datum(MtStorage& s, int32_t d, DataType type, float value) {
  s.DATSIT[d] = 0;
  s.DATFRQ[d] = 0;
  s.DATTYP[d] = static_cast<float>(type);
  s.DATVAL[d] = value;
  s.DATERR[d] = s.STERR;
}

int32_t append_constraints(MtStorage& s, float te_sum, float tm_sum) {
  s.NDATA = s.NDBLK;
  switch (s.STTYPE) {
    case 0:
      return 0;
    case 1:
      if (s.NDBLK + 1 > kMaxData) return kStaticsNoDataRoom1;
      s.NDATA = s.NDBLK + 1;
      append_datum(s, s.NDBLK + 1, kStaticSum, te_sum + tm_sum);
      return 0;
    case 2:
      if (s.NDBLK + 2 > kMaxData) return kStaticsNoDataRoom2;
      s.NDATA = s.NDBLK + 2;
      append_datum(s, s.NDBLK + 1, kStaticTe, te_sum);
      append_datum(s, s.NDBLK + 2, kStaticTm, tm_sum);
      return 0;
    default:
      return kStaticsType;
  }
}

}  // namespace

int32_t set_up_model(MtStorage& s, const ModelLayout& layout) {
  auto params = std::make_unique<BlockParams>();
  float te_sum = 0, tm_sum = 0;
  int32_t status = number_parameters(s, layout, *params);
  if (status == 0) status = check_codes(s, layout);
  if (status == 0) status = set_exception(s, layout, *params);
  if (status == 0) {
    set_node_positions(s, layout);
    status = place_stations(s, layout);
  }
  if (status == 0) status = number_statics(s, te_sum, tm_sum);
  if (status == 0) status = append_constraints(s, te_sum, tm_sum);
  if (status != 0) return status;
  const int32_t startup_np = s.NP;
  s.NP = s.NMPAR + s.NSTPAR;
  if (s.NP != startup_np) return kStartupParamCount;
  if (s.NPREJ != 0 && s.NPREJ != s.NP) return kPrejParamCount;
  return 0;
}

}  // namespace qel::mt2d
