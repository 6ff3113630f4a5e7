#include "modelling/mt2d/mesh_preparation.h"

#include <algorithm>

namespace qel::mt2d {

namespace {

constexpr int32_t kBisectionSteps = 50;
constexpr float kBisectionStop = 1.0e-4F;

float air_series(float q) {
  float sum = 0, term = 1;
  for (int32_t k = 0; k < kAirLayers; ++k) {
    sum += term;
    term *= q;
  }
  return sum;
}

int32_t sign_of(float v) { return v >= 0 ? 1 : -1; }

// Moves every triangle code of count rows from row `from` to row `to`, in the order that
// keeps an overlapping move intact.
void move_code_rows(MtStorage& s, int32_t from, int32_t to, int32_t count) {
  auto move = [&](int32_t k) {
    for (int32_t t = 1; t <= 4; ++t)
      for (int32_t c = 1; c < s.NODEY; ++c) s.icode(to + k, t, c) = s.icode(from + k, t, c);
  };
  if (to > from)
    for (int32_t k = count - 1; k >= 0; --k) move(k);
  else
    for (int32_t k = 0; k < count; ++k) move(k);
}

bool both_air(int32_t left, int32_t right, int32_t air_code) {
  return (left == 0 && right == 0) || (left == air_code && right == air_code);
}

}  // namespace

float air_growth_ratio(float t) {
  // The series is 1 at q = 0 and 10 at q = 1, so a ratio below 10 has its root below 1.
  float lo = t > 10.0F ? 1.0F : 0.0F;
  float hi = t > 10.0F ? t : 1.0F;
  float mid = lo;
  for (int32_t step = 0; step < kBisectionSteps; ++step) {
    mid = (lo + hi) / 2;
    if ((mid - lo) / mid < kBisectionStop) continue;
    if (sign_of(air_series(lo) - t) == sign_of(air_series(mid) - t))
      lo = mid;
    else
      hi = mid;
  }
  return mid;
}

void remove_air_layers(MtStorage& s, int32_t nza) {
  if (nza == 0) return;
  s.NODEZ -= nza;
  move_code_rows(s, 1 + nza, 1, s.NODEZ - 1);
  for (int32_t k = 1; k < s.NODEZ; ++k) s.DZ[k] = s.DZ[k + nza];
}

void set_air_layers(MtStorage& s, int32_t mode, int32_t& nza) {
  if (mode == kTmOnly) {
    nza = 0;
    return;
  }
  if (mode != kBothModes && mode != kTeOnly) {
    remove_air_layers(s, nza);
    return;
  }
  nza = kAirLayers;
  const int32_t old_nodez = s.NODEZ;
  s.NODEZ += kAirLayers;
  if (old_nodez > 1) {
    for (int32_t k = old_nodez - 1; k >= 1; --k) s.DZ[k + kAirLayers] = s.DZ[k];
    move_code_rows(s, 1, 1 + kAirLayers, old_nodez - 1);
  }
  const float top = s.DZ[kAirLayers + 1];
  const float q = air_growth_ratio(s.YNODE[s.NODEY] / top);
  s.DZ[kAirLayers] = top;
  for (int32_t k = kAirLayers - 1; k >= 1; --k) s.DZ[k] = s.DZ[k + 1] * q;
  for (int32_t r = 1; r <= kAirLayers; ++r)
    for (int32_t t = 1; t <= 4; ++t)
      for (int32_t c = 1; c < s.NODEY; ++c) s.icode(r, t, c) = 0;
}

void centre_node_positions(MtStorage& s) {
  s.YNODE[1] = 0;
  for (int32_t j = 1; j < s.NODEY; ++j) s.YNODE[j + 1] = s.YNODE[j] + s.DY[j];
  const float half = 0.5F * s.YNODE[s.NODEY];
  for (int32_t j = 1; j <= s.NODEY; ++j) s.YNODE[j] -= half;
}

std::vector<float> code_conductivities(const MtStorage& s, int32_t nres) {
  std::vector<float> sigc{kAirConductivity};
  for (int32_t k = 1; k <= nres; ++k) sigc.push_back(1.0F / s.FIXRES[k]);
  sigc.push_back(1.0F / s.FIXRES[std::max(nres, 0)]);
  return sigc;
}

void prepare_rows(const MtStorage& s, SolverStorage& w, int32_t nres) {
  const int32_t nza = w.NZA;
  const std::vector<float> sigc = code_conductivities(s, nres);
  w.RHOAIR = kAirResistivity;
  for (int32_t r = 1; r < s.NODEZ; ++r)
    for (int32_t t = 1; t <= 4; ++t)
      for (int32_t c = 1; c < s.NODEY; ++c)
        w.csig(r, t, c) = sigc.at(static_cast<size_t>(s.ICODE[r][t][c]));

  w.ZROW[nza + 1] = 0;
  for (int32_t i = nza + 1; i < s.NODEZ; ++i) w.ZROW[i + 1] = w.ZROW[i] + s.DZ[i];
  for (int32_t i = nza; i >= 1; --i) w.ZROW[i] = w.ZROW[i + 1] - s.DZ[i];

  // Rows of air on both sides of a node line lie above that column's surface node.
  const int32_t air_code = nres + 1;
  for (int32_t j = 2; j < s.NODEY; ++j) {
    w.ITOP[j] = 0;
    for (int32_t i = nza + 1; i < s.NODEZ; ++i) {
      if (!both_air(s.ICODE[i][4][j - 1], s.ICODE[i][2][j], air_code)) break;
      w.ITOP[j] = i - nza;
    }
  }
  if (s.NODEY > 2) {
    w.ITOP[1] = w.ITOP[2];
    w.ITOP[s.NODEY] = w.ITOP[s.NODEY - 1];
  } else {
    w.ITOP[1] = w.ITOP[2] = 0;  // one cell column: no inner node line to search
  }

  w.IZTOPL = nza + 1;
  w.NLAYL = 1;
  for (int32_t r = nza + 1; r <= s.NODEZ - 2; ++r) {
    if (w.NLAYL >= kMaxLeftLayers) continue;
    if (s.ICODE[r][1][1] == 0) {
      w.IZTOPL = r + 1;
      continue;
    }
    w.RHOL[w.NLAYL] = 1.0F / w.CSIG[r][2][1];
    if (s.ICODE[r][2][1] != s.ICODE[r + 1][2][1]) {
      w.DEPL[w.NLAYL] = w.ZROW[r + 1] - w.ZROW[w.IZTOPL];
      ++w.NLAYL;
    }
  }
  w.RHOL[w.NLAYL] = 1.0F / w.CSIG[s.NODEZ - 1][2][1];
}

void prepare_solver_mesh(MtStorage& s, SolverStorage& w) {
  centre_node_positions(s);
  set_air_layers(s, s.MTMODE, w.NZA);
  prepare_rows(s, w, s.NFIXR + s.NMPAR);
}

}  // namespace qel::mt2d
