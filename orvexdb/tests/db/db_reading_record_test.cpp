// The reading record: its reset before each reading and the fields derived from a row.
#include "../support/db_schema_test_support.h"

#include "db/readings/reading_derived_fields.h"
#include "db/readings/reading_record.h"
#include "db/schema/schema_creation.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace orvex::db::testing {
namespace {

using kestrine::dao::Value;

TEST(ReadingRecordReset, MeasuredValuesAndDecayRowsBecomeUnset) {
  ReadingWithTexts r;
  r.ReadingData.resize(3);
  for (int w = 1; w <= 3; ++w)
    for (int v = 1; v <= 6; ++v) r.ReadingData.at(v, w) = static_cast<float>(10 * w + v);
  r.Mx = 5;
  r.GeometricFactor = 0.5;
  r.Gain = 2;
  r.reset_measured_values(2);
  for (double v :
       {r.TotalChargeability, r.Mx, r.ApparentResistivity, r.SelfPotential, r.PrimaryVoltage, r.SD})
    EXPECT_EQ(v, -9999.0);
  EXPECT_EQ(r.TransmitterCurrent, -99999.0f);
  EXPECT_EQ(r.UNIXTime, -1.0);
  EXPECT_EQ(r.TxFourierCoefficientReal, 1.0f);
  EXPECT_EQ(r.TxFourierCoefficientImag, 1.0f);
  EXPECT_EQ(r.GeometricFactor, 0.5);  // not a measured value
  EXPECT_EQ(r.Gain, 2.0f);
  for (int w = 1; w <= 3; ++w)
    for (int v = 1; v <= 6; ++v) {
      const float expected = (v >= 4 && w <= 2) ? -1e32f : static_cast<float>(10 * w + v);
      EXPECT_EQ(r.ReadingData.at(v, w), expected) << v << "," << w;
    }
  // A count past the decay grows it, keeping what it held; the new windows read unset.
  r.reset_measured_values(5);
  ASSERT_EQ(r.ReadingData.windows(), 5);
  EXPECT_EQ(r.ReadingData.at(1, 3), 31.0f);
  EXPECT_EQ(r.ReadingData.at(6, 3), -1e32f);
  EXPECT_EQ(r.ReadingData.at(4, 5), -1e32f);
  EXPECT_EQ(r.ReadingData.at(1, 5), 0.0f);
  EXPECT_THROW(r.ReadingData.at(1, 6), std::out_of_range);
  EXPECT_THROW(r.ReadingData.at(7, 1), std::out_of_range);
  EXPECT_THROW(r.ReadingData.at(0, 1), std::out_of_range);
}

TEST(DecayMatrixLayout, ValuesRunValueAfterValueAcrossResizes) {
  DecayMatrix m;
  m.resize(2);
  for (int w = 1; w <= 2; ++w)
    for (int v = 1; v <= 6; ++v) m.at(v, w) = static_cast<float>(10 * v + w);
  // Stored order: value 1 of both windows, then value 2, ...
  const std::vector<float> stored(m.stored_values().begin(), m.stored_values().end());
  EXPECT_EQ(stored, (std::vector<float>{11, 12, 21, 22, 31, 32, 41, 42, 51, 52, 61, 62}));
  m.resize(3);
  EXPECT_EQ(std::vector<float>(m.column(4).begin(), m.column(4).end()),
            (std::vector<float>{41, 42, 0}));
  m.column(5)[2] = 7;
  EXPECT_EQ(m.at(5, 3), 7.0f);
  m.resize(1);
  EXPECT_EQ(std::vector<float>(m.column(6).begin(), m.column(6).end()), (std::vector<float>{61}));
  EXPECT_THROW(m.column(7), std::out_of_range);

  EXPECT_FALSE(m.assign_stored(2, std::vector<float>(11)));
  EXPECT_EQ(m.windows(), 1);
  ASSERT_TRUE(m.assign_stored(2, stored));
  EXPECT_EQ(m.at(3, 2), 32.0f);
}

TEST(ReadingDerivedFields, PseudoDepthAndMisfits) {
  struct Depth {
    double column, shown;
  };
  for (const Depth d : {Depth{0.25, 0.2}, Depth{0.35, 0.4}, Depth{12.34, 12.3}, Depth{-0.25, -0.2},
                        Depth{7.0, 7.0}})
    EXPECT_DOUBLE_EQ(display_pseudo_depth(d.column), d.shown) << d.column;

  struct Misfit {
    double value, model, error, misfit, residual;
  };
  const Misfit cases[] = {
      {100, 110, 5, 2, 10},          {100, 110, 0, -9999, -9999}, {-9999, 110, 5, -9999, -9999},
      {100, -9999, 5, -9999, -9999}, {-9989, -9989, 1, 0, 0},     {-9990, 0, 1, -9999, -9999},
  };
  for (const Misfit& c : cases) {
    const auto m = misfit_and_residual(c.value, c.model, c.error);
    EXPECT_DOUBLE_EQ(m.misfit, c.misfit) << c.value << " " << c.model << " " << c.error;
    EXPECT_DOUBLE_EQ(m.residual, c.residual);
  }

  ReadingWithTexts r;
  r.PseudoDepth = 0.25;
  r.ApparentResistivity = 100;
  r.ApparentResistivityModel = 90;
  r.ApparentResistivityError = 10;
  r.Mx = 5;
  r.MxModel = value_or_null_data(Value());
  r.MxError = 1;
  r.RecordEdited = -1;
  derive_display_fields(r);
  EXPECT_DOUBLE_EQ(r.PseudoDepth, 0.2);
  EXPECT_DOUBLE_EQ(r.ResistivityMisfit, -1);
  EXPECT_DOUBLE_EQ(r.ResistivityResidual, -10);
  EXPECT_EQ(r.MxMisfit, -9999);
  EXPECT_EQ(r.MxResidual, -9999);
  EXPECT_EQ(r.RecordEdited, 0);
}

TEST(ReadingDerivedFields, NullColumnsAndTheDipole) {
  EXPECT_EQ(data_mask_or_zero(Value()), 0);
  EXPECT_EQ(data_mask_or_zero(Value(1)), 1);
  EXPECT_EQ(method_or_minus_one(Value()), -1);
  EXPECT_EQ(method_or_minus_one(Value(2)), 2);
  EXPECT_EQ(value_or_null_data(Value()), -9999);
  EXPECT_EQ(value_or_null_data(Value(3.5)), 3.5);

  struct Case {
    bool tem;
    Value rx_area, dipole, rx_dipole;
    float expected;
  };
  const Case cases[] = {
      {true, Value(400.0f), Value(25.0f), Value(50.0f), 400},
      {false, Value(400.0f), Value(25.0f), Value(50.0f), 25},
      {false, Value(400.0f), Value(), Value(50.0f), 50},
      {false, Value(), Value(), Value(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(record_dipole(c.tem, c.rx_area, c.dipole, c.rx_dipole), c.expected);
}

TEST(ReadingDerivedFields, ElectrodeIdsSurviveTheTripThroughFloats) {
  for (int32_t id : {std::numeric_limits<int32_t>::min(), -1, 0, 1, 16777217, 2147483646,
                     std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(electrode_id_column_value(electrode_id_field(id)), id) << id;
  EXPECT_THROW(electrode_id_column_value(2147483648.0), std::overflow_error);
  EXPECT_THROW(electrode_id_column_value(std::numeric_limits<double>::quiet_NaN()),
               std::overflow_error);
}

TEST_F(SchemaTest, WindowSetNamesByTheirStoredId) {
  int32_t status = 0;
  create_db_tables(2, survey(), status);
  ASSERT_EQ(status, 0);
  db().Execute("INSERT INTO [Output Time Windows] (Name, NumWindows) VALUES (?, 0)",
               {Value("Set A")});
  EXPECT_EQ(time_windows_name(db(), 1), "Set A");
  EXPECT_EQ(time_windows_name(db(), 2), "Unknown");
  EXPECT_EQ(time_windows_name(db(), -1), "Unknown");
}

}  // namespace
}  // namespace orvex::db::testing
