// A survey database with its recordsets open, and helpers to put rows into and read rows
// from [Stations Table] and [Location Lookup Table], for the station and transform tests.
#pragma once

#include "survey_db_test_support.h"

#include "dbmaint/survey/survey_open_close.h"

#include "dao/dao.h"

#include <string>
#include <vector>

namespace orvex::dbmaint::testing {

using kestrine::dao::Value;

struct StationRow {
  Value id;
  Value line;
  Value station, local_x, local_y, map_x, map_y, elevation;
};

class StationTablesTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    list_file_tables();
    int32_t status = 0;
    open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
  }
  // Adds the row and renews the program's view of the table, as a row stored by another
  // command would be seen.
  void add_row(const std::string& table, const StationRow& r) {
    db().Execute("INSERT INTO [" + table +
                     "] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, Elevation) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {r.id, r.line, r.station, r.local_x, r.local_y, r.map_x, r.map_y, r.elevation});
    survey().stations.rs.Requery();
    survey().locations.rs.Requery();
  }
  void add_station(int id, const std::string& line, double station, double lx, double ly, double mx,
                   double my, double elevation, const std::string& table = "Stations Table") {
    add_row(table, {id, line, station, lx, ly, mx, my, elevation});
  }
  // The rows in ID order; a Null number reads as -12345.
  std::vector<std::vector<double>> numbers(const std::string& table = "Stations Table") {
    std::vector<std::vector<double>> rows;
    auto rs =
        db().OpenRecordset("SELECT ID, Station, LocalX, LocalY, MapX, MapY, Elevation FROM [" +
                           table + "] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<double> row;
      for (int i = 0; i < 7; ++i)
        row.push_back(rs.Fields(i).is_null() ? -12345.0 : rs.Fields(i).value().as_double());
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> lines(const std::string& table = "Stations Table") {
    std::vector<std::string> out;
    auto rs = db().OpenRecordset("SELECT SurveyLine FROM [" + table + "] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      out.push_back(rs.Fields(0).is_null() ? "<null>" : rs.Fields(0).value().as_text());
    return out;
  }
};

}  // namespace orvex::dbmaint::testing
