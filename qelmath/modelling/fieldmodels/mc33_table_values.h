// The constant lists from which MC_TABLES_INIT fills the Marching Cubes 33 tables.
#ifndef QELMATH_MODELLING_FIELDMODELS_MC33_TABLE_VALUES_H
#define QELMATH_MODELLING_FIELDMODELS_MC33_TABLE_VALUES_H

#include <array>
#include <cstdint>

namespace qel::fieldmodels::mc33_values {

extern const std::array<int8_t, 4096> cases_classic;
extern const std::array<int8_t, 512> cases;
extern const std::array<int8_t, 48> tiling1;
extern const std::array<int8_t, 144> tiling2;
extern const std::array<int8_t, 144> tiling3_1;
extern const std::array<int8_t, 288> tiling3_2;
extern const std::array<int8_t, 48> tiling4_1;
extern const std::array<int8_t, 144> tiling4_2;
extern const std::array<int8_t, 432> tiling5;
extern const std::array<int8_t, 432> tiling6_1_1;
extern const std::array<int8_t, 1296> tiling6_1_2;
extern const std::array<int8_t, 720> tiling6_2;
extern const std::array<int8_t, 144> tiling7_1;
extern const std::array<int8_t, 720> tiling7_2;
extern const std::array<int8_t, 1296> tiling7_3;
extern const std::array<int8_t, 240> tiling7_4_1;
extern const std::array<int8_t, 432> tiling7_4_2;
extern const std::array<int8_t, 36> tiling8;
extern const std::array<int8_t, 96> tiling9;
extern const std::array<int8_t, 72> tiling10_1_1;
extern const std::array<int8_t, 72> tiling10_1_1_inv;
extern const std::array<int8_t, 144> tiling10_1_2;
extern const std::array<int8_t, 144> tiling10_2;
extern const std::array<int8_t, 144> tiling10_2_inv;
extern const std::array<int8_t, 144> tiling11;
extern const std::array<int8_t, 288> tiling12_1_1;
extern const std::array<int8_t, 288> tiling12_1_1_inv;
extern const std::array<int8_t, 576> tiling12_1_2;
extern const std::array<int8_t, 576> tiling12_2;
extern const std::array<int8_t, 576> tiling12_2_inv;
extern const std::array<int8_t, 24> tiling13_1;
extern const std::array<int8_t, 24> tiling13_1_inv;
extern const std::array<int8_t, 216> tiling13_2;
extern const std::array<int8_t, 216> tiling13_2_inv;
extern const std::array<int8_t, 720> tiling13_3;
extern const std::array<int8_t, 720> tiling13_3_inv;
extern const std::array<int8_t, 288> tiling13_4;
extern const std::array<int8_t, 144> tiling13_5_1;
extern const std::array<int8_t, 240> tiling13_5_2;
extern const std::array<int8_t, 144> tiling14;
extern const std::array<int8_t, 24> test3;
extern const std::array<int8_t, 8> test4;
extern const std::array<int8_t, 144> test6;
extern const std::array<int8_t, 80> test7;
extern const std::array<int8_t, 18> test10;
extern const std::array<int8_t, 96> test12;
extern const std::array<int8_t, 14> test13;
extern const std::array<int8_t, 64> subconfig13;

}  // namespace qel::fieldmodels::mc33_values

#endif
