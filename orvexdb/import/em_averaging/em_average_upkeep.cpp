#include "import/em_averaging/em_average_upkeep.h"

#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/survey/node_plot_points.h"
#include "import/em_averaging/em_averaging.h"
#include "import/em_averaging/em_merge_windows.h"

#include "errors/error_report.h"

#include <exception>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace orvex::import {

using kestrine::dao::Value;

void ensure_em_average_index(kestrine::dao::Database& db) {
  db::ensure_readings_index(db, "EM Plot Point Index",
                            "Owner, SurveyType, RxLine, TxLine, PlotPoint");
}

void update_em_averages(int32_t mode, int32_t owner, kestrine::dao::Recordset& readings,
                        int32_t& tem_types) {
  tem_types = 0;
  try {
    kestrine::dao::Database& db = db::survey_database().database;
    std::string selection = "SurveyType=" + std::to_string(db::code(db::SurveyType::Tem));
    if (owner >= 0) selection += " AND Owner=" + std::to_string(owner);
    tem_types = db::count_distinct_values(db, "Readings Data Table", "SurveyType", selection);
    if (tem_types == 0) return;
    int32_t status = -1;
    select_em_merge_windows(status);
    if (status < 0) return;
    ensure_em_average_index(db);
    kestrine::dao::Transaction transaction(db);
    std::vector<std::tuple<int32_t, std::string, std::string>> combinations;
    {
      kestrine::dao::Recordset rs = db::open_kept(
          db, "SELECT DISTINCT Owner,TxLine,RxLine FROM [Readings Data Table] WHERE " + selection);
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const auto text = [&](const char* column) {
          const Value v = rs.Fields(column).value();
          return v.is_null() ? std::string() : v.as_text();
        };
        combinations.emplace_back(rs.Fields("Owner").value().as_long(), text("TxLine"),
                                  text("RxLine"));
      }
    }
    for (const auto& [node, tx_line, rx_line] : combinations) {
      int32_t count = 0, plot_status = -1;
      std::vector<double> plot_points;
      dbmaint::get_node_plot_points(node, count, plot_points, plot_status);
      if (plot_status < 0 || count < 1) continue;
      dimension_em_plot_point_values(count);
      average_em_data(mode, node, rx_line, tx_line,
                      std::span<const double>(plot_points).first(static_cast<size_t>(count)), 1,
                      count, readings);
    }
    transaction.commit();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while updating the EM averages: ", e);
  }
}

}  // namespace orvex::import
