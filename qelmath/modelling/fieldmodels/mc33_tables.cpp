#include "modelling/fieldmodels/mc33_tables.h"

#include <tuple>
#include <cstring>

#include "modelling/fieldmodels/mc33_table_values.h"

namespace qel::fieldmodels {
namespace {

Mc33Tables& tables() {
  static Mc33Tables t{};
  return t;
}

// Copies one constant list into its table; the sizes are checked when compiling.
template <typename Table, typename Values>
void fill(Table& table, const Values& values) {
  static_assert(sizeof(Table) == sizeof(typename Values::value_type) * std::tuple_size_v<Values>);
  std::memcpy(&table, values.data(), sizeof(Table));
}

}  // namespace

const Mc33Tables& mc_tables() { return tables(); }

void MC_TABLES_INIT() {
  Mc33Tables& t = tables();
  fill(t.cases_classic, mc33_values::cases_classic);
  fill(t.cases, mc33_values::cases);
  fill(t.tiling1, mc33_values::tiling1);
  fill(t.tiling2, mc33_values::tiling2);
  fill(t.tiling3_1, mc33_values::tiling3_1);
  fill(t.tiling3_2, mc33_values::tiling3_2);
  fill(t.tiling4_1, mc33_values::tiling4_1);
  fill(t.tiling4_2, mc33_values::tiling4_2);
  fill(t.tiling5, mc33_values::tiling5);
  fill(t.tiling6_1_1, mc33_values::tiling6_1_1);
  fill(t.tiling6_1_2, mc33_values::tiling6_1_2);
  fill(t.tiling6_2, mc33_values::tiling6_2);
  fill(t.tiling7_1, mc33_values::tiling7_1);
  fill(t.tiling7_2, mc33_values::tiling7_2);
  fill(t.tiling7_3, mc33_values::tiling7_3);
  fill(t.tiling7_4_1, mc33_values::tiling7_4_1);
  fill(t.tiling7_4_2, mc33_values::tiling7_4_2);
  fill(t.tiling8, mc33_values::tiling8);
  fill(t.tiling9, mc33_values::tiling9);
  fill(t.tiling10_1_1, mc33_values::tiling10_1_1);
  fill(t.tiling10_1_1_inv, mc33_values::tiling10_1_1_inv);
  fill(t.tiling10_1_2, mc33_values::tiling10_1_2);
  fill(t.tiling10_2, mc33_values::tiling10_2);
  fill(t.tiling10_2_inv, mc33_values::tiling10_2_inv);
  fill(t.tiling11, mc33_values::tiling11);
  fill(t.tiling12_1_1, mc33_values::tiling12_1_1);
  fill(t.tiling12_1_1_inv, mc33_values::tiling12_1_1_inv);
  fill(t.tiling12_1_2, mc33_values::tiling12_1_2);
  fill(t.tiling12_2, mc33_values::tiling12_2);
  fill(t.tiling12_2_inv, mc33_values::tiling12_2_inv);
  fill(t.tiling13_1, mc33_values::tiling13_1);
  fill(t.tiling13_1_inv, mc33_values::tiling13_1_inv);
  fill(t.tiling13_2, mc33_values::tiling13_2);
  fill(t.tiling13_2_inv, mc33_values::tiling13_2_inv);
  fill(t.tiling13_3, mc33_values::tiling13_3);
  fill(t.tiling13_3_inv, mc33_values::tiling13_3_inv);
  fill(t.tiling13_4, mc33_values::tiling13_4);
  fill(t.tiling13_5_1, mc33_values::tiling13_5_1);
  fill(t.tiling13_5_2, mc33_values::tiling13_5_2);
  fill(t.tiling14, mc33_values::tiling14);
  fill(t.test3, mc33_values::test3);
  fill(t.test4, mc33_values::test4);
  fill(t.test6, mc33_values::test6);
  fill(t.test7, mc33_values::test7);
  fill(t.test10, mc33_values::test10);
  fill(t.test12, mc33_values::test12);
  fill(t.test13, mc33_values::test13);
  fill(t.subconfig13, mc33_values::subconfig13);
}

}  // namespace qel::fieldmodels
