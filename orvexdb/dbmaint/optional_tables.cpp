#include "dbmaint/optional_tables.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"

#include "dao/layer_state.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvex::dbmaint {

namespace {

void make_table(std::string_view name, std::initializer_list<std::string_view> pieces,
                std::string_view index_sql, db::TableRecordset db::SurveyDatabase::*recordset) {
  db::SurveyDatabase& survey = db::survey_database();
  if (db::has_table(survey.database, name)) return;
  std::string sql;
  // The statement as it grows, so that an error report shows how far it got.
  for (std::string_view piece : pieces) {
    sql += piece;
    kestrine::dao::layer_state().current_sql = sql;
  }
  survey.database.Execute(sql);
  if (!index_sql.empty()) db::execute_kept(survey.database, index_sql);
  if (db::name_in_list(name, survey.table_count, survey.table_list) == 0) {
    survey.table_list.resize(static_cast<std::size_t>(survey.table_count) + 1);
    survey.table_list.emplace_back(name);
    ++survey.table_count;
  }
  db::open_table_recordset(survey, survey.*recordset, "SELECT * FROM [" + std::string(name) + "]");
}

}  // namespace

void create_csem_locations_table() {
  make_table("CSEM Electrode Locations",
             {"CREATE TABLE [CSEM Electrode Locations] (", "ID Counter,", "Electrode TEXT(16),",
              "ReadingDateTime DATETIME,", "UNIXTime DOUBLE,", "X Double,", "Y Double,",
              "Z Double,", "Alt Double)"},
             "CREATE UNIQUE INDEX [CSEM Electrode Locations Index] ON [CSEM Electrode "
             "Locations](Electrode, UNIXTime) WITH PRIMARY",
             &db::SurveyDatabase::csem_electrodes);
}

void create_drillhole_collars_table() {
  make_table("Drillhole Collars",
             {"CREATE TABLE [Drillhole Collars] (", "ID Counter,", "HoleID TEXT(255),",
              "HoleNumber Double,", "X Double,", "Y Double,", "RL Single,", "MapX Double,",
              "MapY Double,", "EOH Single,", "Azimuth Single,", "Dip Single)"},
             {}, &db::SurveyDatabase::drillhole_collars);
}

void create_drillhole_electrodes_table() {
  make_table("Drillhole Electrodes",
             {"CREATE TABLE [Drillhole Electrodes] (", "ID Counter,", "HoleID TEXT(255),",
              "HoleNumber Double,", "Station Double,", "Depth Double,", "X Double,", "Y Double,",
              "Z Double)"},
             {}, &db::SurveyDatabase::drillhole_electrodes);
}

}  // namespace orvex::dbmaint
