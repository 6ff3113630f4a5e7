#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/mt2d/mesh_preparation.h"
#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/solver_storage.h"

namespace {

namespace mt = qel::mt2d;

float series(float q) {
  float sum = 0;
  for (int k = 0; k < 10; ++k) sum += std::pow(q, static_cast<float>(k));
  return sum;
}

// A mesh of the given column widths and row heights, every triangle of row r taking
// codes[r-1] (one character per column, as in the mesh file).
void make_mesh(mt::MtStorage& s, const std::vector<float>& dy, const std::vector<float>& dz,
               const std::vector<std::string>& codes) {
  s.NODEY = static_cast<int32_t>(dy.size()) + 1;
  s.NODEZ = static_cast<int32_t>(dz.size()) + 1;
  for (size_t c = 0; c < dy.size(); ++c) s.DY[c + 1] = dy[c];
  for (size_t r = 0; r < dz.size(); ++r) s.DZ[r + 1] = dz[r];
  for (int32_t r = 1; r < s.NODEZ; ++r)
    for (int32_t t = 1; t <= 4; ++t)
      for (int32_t c = 1; c < s.NODEY; ++c)
        s.icode(r, t, c) = codes[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] - '0';
}

TEST(Mt2dSolverMesh, AirGrowthRatioSolvesTheSeries) {
  struct Case {
    float t, q;
  } cases[] = {{100.0F, 1.47394F}, {5.0F, 0.8316F}, {20.0F, 1.14691F}};
  for (const Case& c : cases) {
    const float q = mt::air_growth_ratio(c.t);
    EXPECT_NEAR(q, c.q, 1e-4 * c.q) << c.t;
    EXPECT_NEAR(series(q), c.t, 2e-3 * c.t) << c.t;
  }
  // Ten top-row thicknesses or fewer without a root above zero: layers just thinner than
  // the top row, never wider than the mesh.
  for (float t : {10.0F, 0.5F}) {
    const float q = mt::air_growth_ratio(t);
    EXPECT_LT(q, 1.0F) << t;
    EXPECT_GT(q, 0.999F) << t;
  }
}

TEST(Mt2dSolverMesh, AirLayersGoOnAndComeOffExactly) {
  mt::MtStorage s;
  make_mesh(s, {1000, 1000}, {10, 20, 30}, {"12", "34", "56"});
  s.icode(2, 3, 1) = 9;
  mt::centre_node_positions(s);
  EXPECT_FLOAT_EQ(s.YNODE[1], -1000.0F);
  EXPECT_FLOAT_EQ(s.YNODE[3], 1000.0F);
  const mt::MtStorage before = s;

  int32_t nza = -1;
  mt::set_air_layers(s, mt::kBothModes, nza);
  EXPECT_EQ(nza, 10);
  EXPECT_EQ(s.NODEZ, 14);
  const float expected[] = {10,     14.74F, 21.73F, 32.02F, 47.20F,
                            69.57F, 102.5F, 151.1F, 222.8F, 328.3F};
  float total = 0;
  for (int k = 0; k < 10; ++k) {
    EXPECT_NEAR(s.DZ[10 - k], expected[k], 1e-3 * expected[k]) << k;
    total += s.DZ[10 - k];
  }
  EXPECT_NEAR(total, 1000.0F, 1.0F);
  EXPECT_FLOAT_EQ(s.DZ[11], 10.0F);
  EXPECT_FLOAT_EQ(s.DZ[13], 30.0F);
  EXPECT_EQ(s.icode(10, 4, 2), 0);
  EXPECT_EQ(s.icode(11, 1, 2), 2);
  EXPECT_EQ(s.icode(12, 3, 1), 9);

  // Any other mode takes the layers off again.
  mt::set_air_layers(s, 0, nza);
  EXPECT_EQ(s.NODEZ, before.NODEZ);
  for (int32_t r = 1; r < s.NODEZ; ++r) {
    EXPECT_EQ(s.DZ[r], before.DZ[r]) << r;
    EXPECT_EQ(s.ICODE[r], before.ICODE[r]) << r;
  }
  mt::set_air_layers(s, mt::kTeOnly, nza);
  mt::remove_air_layers(s, nza);
  EXPECT_EQ(s.NODEZ, before.NODEZ);
  for (int32_t r = 1; r < s.NODEZ; ++r) EXPECT_EQ(s.ICODE[r], before.ICODE[r]) << r;
}

TEST(Mt2dSolverMesh, TmOnlyDataNeedNoAir) {
  mt::MtStorage s;
  mt::SolverStorage w;
  make_mesh(s, {100, 100}, {10, 20}, {"11", "11"});
  s.NFIXR = 1;
  s.FIXRES[1] = 50;
  s.MTMODE = mt::kTmOnly;
  const mt::MtStorage before = s;
  mt::prepare_solver_mesh(s, w);
  EXPECT_EQ(w.NZA, 0);
  EXPECT_EQ(s.NODEZ, before.NODEZ);
  EXPECT_EQ(s.ICODE, before.ICODE);
  EXPECT_EQ(w.ZROW[1], 0.0F);
  EXPECT_FLOAT_EQ(w.ZROW[3], 30.0F);
  EXPECT_FLOAT_EQ(w.RHOL[1], 50.0F);
}

TEST(Mt2dSolverMesh, SurfaceRowsAndTheLeftEdgeModel) {
  mt::MtStorage s;
  mt::SolverStorage w;
  // Code 4 is NRES + 1, the air code: air on the surface search, resistivity 3 otherwise.
  make_mesh(s, {100, 100, 100}, {10, 10, 10, 10, 10, 10},
            {"000", "004", "402", "112", "222", "333"});
  s.NFIXR = 3;
  s.FIXRES[1] = 10;
  s.FIXRES[2] = 20;
  s.FIXRES[3] = 30;
  s.MTMODE = mt::kTmOnly;
  mt::prepare_solver_mesh(s, w);
  // Node line 2 has air on both sides in rows 1 and 2; node line 3 in row 1 only (row 2
  // has air code on one side and code 0 on the other).
  const int32_t itop[] = {2, 2, 1, 1};
  for (int32_t j = 1; j <= 4; ++j) EXPECT_EQ(w.ITOP[j], itop[j - 1]) << j;
  EXPECT_FLOAT_EQ(w.csig(3, 1, 1), 1.0F / 30.0F);
  EXPECT_FLOAT_EQ(w.csig(1, 1, 1), 1.0e-30F);
  // Rows 1 and 2 are air in the first column: the left surface is node row 3.
  EXPECT_EQ(w.IZTOPL, 3);
  // Each change of the left triangle's code starts a layer; the air code has the
  // resistivity of the last one.
  EXPECT_EQ(w.NLAYL, 4);
  const float rho[] = {30, 10, 20, 30};
  for (int32_t l = 1; l <= 4; ++l) EXPECT_FLOAT_EQ(w.RHOL[l], rho[l - 1]) << l;
  const float depth[] = {10, 20, 30};
  for (int32_t l = 1; l <= 3; ++l) EXPECT_FLOAT_EQ(w.DEPL[l], depth[l - 1]) << l;

  // With air layers the depths count from the top of the Occam mesh.
  s.MTMODE = mt::kTeOnly;
  make_mesh(s, {100, 100, 100}, {10, 10, 10, 10, 10, 10},
            {"000", "004", "402", "112", "222", "333"});
  mt::prepare_solver_mesh(s, w);
  EXPECT_EQ(w.NZA, 10);
  EXPECT_EQ(w.IZTOPL, 13);
  EXPECT_EQ(w.ZROW[11], 0.0F);
  EXPECT_NEAR(w.ZROW[1], -150.0F, 1.5F);  // air about half the mesh width deep
  EXPECT_EQ(w.ITOP[2], 2);
}

TEST(Mt2dSolverMesh, LeftEdgeModelKeepsToThirtyTwoLayers) {
  mt::MtStorage s;
  mt::SolverStorage w;
  std::vector<float> dz(40, 5.0F);
  std::vector<std::string> codes;
  for (int r = 0; r < 39; ++r) codes.push_back(r % 2 ? "1" : "2");
  codes.push_back("3");
  make_mesh(s, {100}, dz, codes);
  s.NFIXR = 3;
  s.FIXRES[1] = 1;
  s.FIXRES[2] = 2;
  s.FIXRES[3] = 3;
  s.MTMODE = mt::kTmOnly;
  mt::prepare_solver_mesh(s, w);
  EXPECT_EQ(w.NLAYL, 32);
  EXPECT_FLOAT_EQ(w.DEPL[31], 31 * 5.0F);
  EXPECT_FLOAT_EQ(w.RHOL[31], 2.0F);
  EXPECT_FLOAT_EQ(w.RHOL[32], 3.0F);  // the bottom row, not row 32
  // One cell column: no inner node line, so no surface row above the mesh top.
  EXPECT_EQ(w.ITOP[1], 0);
  EXPECT_EQ(w.ITOP[2], 0);
}

}  // namespace
