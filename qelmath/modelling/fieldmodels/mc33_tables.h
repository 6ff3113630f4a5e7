// Lookup tables of the Marching Cubes 33 iso-surface algorithm (the topologically
// consistent variant with face and interior tests), as published by Lewiner, Lopes,
// Vieira and Tavares (2003). Nothing in the library extracts iso-surfaces; the tables are
// kept for outside callers and filled by MC_TABLES_INIT.
#ifndef QELMATH_MODELLING_FIELDMODELS_MC33_TABLES_H
#define QELMATH_MODELLING_FIELDMODELS_MC33_TABLES_H

#include <cstdint>

namespace qel::fieldmodels {

// Each array holds one published table. cases: (class, index within the class) for each
// of the 256 corner-sign configurations; tiling*: triangles as cube edge numbers 0..11,
// 12 for a vertex inside the cube; test*: faces 1..6 to test and 7 for the interior,
// negative where the test is taken with the opposite sign.
struct Mc33Tables {
  int8_t cases_classic[256][16];
  int8_t cases[256][2];
  int8_t tiling1[16][3];
  int8_t tiling2[24][6];
  int8_t tiling3_1[24][6];
  int8_t tiling3_2[24][12];
  int8_t tiling4_1[8][6];
  int8_t tiling4_2[8][18];
  int8_t tiling5[48][9];
  int8_t tiling6_1_1[48][9];
  int8_t tiling6_1_2[48][27];
  int8_t tiling6_2[48][15];
  int8_t tiling7_1[16][9];
  int8_t tiling7_2[16][3][15];
  int8_t tiling7_3[16][3][27];
  int8_t tiling7_4_1[16][15];
  int8_t tiling7_4_2[16][27];
  int8_t tiling8[6][6];
  int8_t tiling9[8][12];
  int8_t tiling10_1_1[6][12];
  int8_t tiling10_1_1_inv[6][12];
  int8_t tiling10_1_2[6][24];
  int8_t tiling10_2[6][24];
  int8_t tiling10_2_inv[6][24];
  int8_t tiling11[12][12];
  int8_t tiling12_1_1[24][12];
  int8_t tiling12_1_1_inv[24][12];
  int8_t tiling12_1_2[24][24];
  int8_t tiling12_2[24][24];
  int8_t tiling12_2_inv[24][24];
  int8_t tiling13_1[2][12];
  int8_t tiling13_1_inv[2][12];
  int8_t tiling13_2[2][6][18];
  int8_t tiling13_2_inv[2][6][18];
  int8_t tiling13_3[2][12][30];
  int8_t tiling13_3_inv[2][12][30];
  int8_t tiling13_4[2][4][36];
  int8_t tiling13_5_1[2][4][18];
  int8_t tiling13_5_2[2][4][30];
  int8_t tiling14[12][12];
  int8_t test3[24];
  int8_t test4[8];
  int8_t test6[48][3];
  int8_t test7[16][5];
  int8_t test10[6][3];
  int8_t test12[24][4];
  int8_t test13[2][7];
  int8_t subconfig13[64];
};

// The tables as MC_TABLES_INIT last filled them (all zero before the first call).
const Mc33Tables& mc_tables();

// Fills every table from its constant list; calling it again refills the same values.
void MC_TABLES_INIT();

}  // namespace qel::fieldmodels

#endif
