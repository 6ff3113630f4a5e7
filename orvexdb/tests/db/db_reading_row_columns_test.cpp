// The one column-to-field mapping of [Readings Data Table] rows, read with each reader's
// own value for a Null: the row copy (-1e32 for coordinates, -99999 for other numbers),
// the display load (-99999 throughout) and the level load (which takes no Null).
#include "db/null_values.h"
#include "db/readings/reading_row_columns.h"
#include "db/schema/readings_table_columns.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <type_traits>

namespace orvex::db {
namespace {

using namespace reading_columns;

// A row of column values; a column not held is Null.
using FakeRow = std::map<std::string, double>;

std::optional<double> cell(const FakeRow& row, const char* column) {
  const auto it = row.find(column);
  if (it == row.end()) return std::nullopt;
  return it->second;
}

// Every mapped column, with the value the row of values gives it.
FakeRow row_of_values() {
  FakeRow row;
  double next = 1.5;
  const auto add = [&](const auto& columns) {
    for (const auto& c : columns) row[c.column] = next++;
  };
  add(kStations);
  add(kElectrodeCoordinates);
  add(kMapCoordinates);
  add(kPlotPointCoordinates);
  add(kValues);
  add(kSingles);
  add(kCsemSingles);
  return row;
}

struct Case {
  const char* name;
  FakeRow row;
  double coordinate_null;  // what the reader gives a Null coordinate
  double number_null;      // and a Null of any other number column
};

TEST(ReadingRowColumns, EachReaderFillsEveryFieldFromItsColumnOrItsOwnNull) {
  const Case cases[] = {
      {"row copy, values", row_of_values(), kNullCoord, kNullValue},
      {"row copy, Nulls", {}, kNullCoord, kNullValue},
      {"display load, values", row_of_values(), kNullValue, kNullValue},
      {"display load, Nulls", {}, kNullValue, kNullValue},
      {"level load (takes no Null), values", row_of_values(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadingWithTexts r;
    const auto reader = [&c](double when_null) {
      return
          [&c, when_null](const char* column) { return cell(c.row, column).value_or(when_null); };
    };
    read_columns(r, kElectrodeCoordinates, reader(c.coordinate_null));
    read_columns(r, kMapCoordinates, reader(c.coordinate_null));
    read_columns(r, kPlotPointCoordinates, reader(c.coordinate_null));
    read_columns(r, kStations, reader(c.number_null));
    read_columns(r, kValues, reader(c.number_null));
    const auto single = [&c](const char* column) {
      return static_cast<float>(cell(c.row, column).value_or(c.number_null));
    };
    read_columns(r, kSingles, single);
    read_columns(r, kCsemSingles, single);

    const bool nulls = c.row.empty();
    const auto expect = [&](const auto& columns, double when_null) {
      for (const auto& col : columns) {
        SCOPED_TRACE(col.column);
        const double want = nulls ? when_null : c.row.at(col.column);
        EXPECT_EQ(
            static_cast<double>(r.*col.field),
            static_cast<double>(static_cast<std::remove_cvref_t<decltype(r.*col.field)>>(want)));
      }
    };
    expect(kElectrodeCoordinates, c.coordinate_null);
    expect(kMapCoordinates, c.coordinate_null);
    expect(kPlotPointCoordinates, c.coordinate_null);
    expect(kStations, c.number_null);
    expect(kValues, c.number_null);
    expect(kSingles, c.number_null);
    expect(kCsemSingles, c.number_null);
  }
}

// A list entry that names one column but fills another field would pass the cases
// above; the fields are named here as the record declares them.
TEST(ReadingRowColumns, EachColumnFillsTheFieldOfItsName) {
  ReadingWithTexts r;
  const FakeRow values = row_of_values();
  const auto from_row = [&](const char* column) { return values.at(column); };
  read_columns(r, kStations, from_row);
  read_columns(r, kElectrodeCoordinates, from_row);
  read_columns(r, kMapCoordinates, from_row);
  read_columns(r, kPlotPointCoordinates, from_row);
  read_columns(r, kValues, from_row);
  read_columns(r, kSingles, from_row);
  read_columns(r, kCsemSingles, from_row);
  const std::pair<const char*, double> named[] = {
      {"C1", r.C1},
      {"P2", r.P2},
      {"C2Depth", r.C2Depth},
      {"P1Z", r.P1Z},
      {"MapC1X", r.MapC1X},
      {"MapP2Y", r.MapP2Y},
      {"MapPlotPointY", r.MapPlotPointY},
      {"PlotPointX", r.PlotPointX},
      {"Mx", r.Mx},
      {"ApparentResistivityError", r.ApparentResistivityError},
      {"UNIXTime", r.UNIXTime},
      {"SamplesPerSecond", r.SamplesPerSecond},
      {"MxEnd", r.MxEnd},
      {"TxLoopElevation", r.TxLoopElevation},
      {"RxAzimuth", r.RxAzimuth}};
  // The row's values (n + 0.5, n small) are exact in a float as well.
  for (const auto& [column, field] : named) EXPECT_EQ(field, values.at(column)) << column;
}

// A mapped column the table does not have would be read as Null by every reader.
TEST(ReadingRowColumns, EveryMappedColumnIsAColumnOfTheTable) {
  const auto has = [](const char* column) {
    for (const ColumnDefinition& d : readings_table_columns())
      if (d.name == column) return true;
    return false;
  };
  const auto check = [&](const auto& columns) {
    for (const auto& c : columns) EXPECT_TRUE(has(c.column)) << c.column;
  };
  check(kFlags);
  check(kElectrodeCoordinates);
  check(kMapCoordinates);
  check(kPlotPointCoordinates);
  check(kStations);
  check(kValues);
  check(kSingles);
  check(kCsemSingles);
  check(kIntegers);
  check(kTexts);
  check(kDates);
  check(kTemSingles);
  check(kTemIntegers);
  check(kRxOffsets);
  check(kElectrodeIds);
}

}  // namespace
}  // namespace orvex::db
