#include "dbmaint/locations/node_locations.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"

#include "dao/dao.h"
#include "debuglog/debug_log.h"
#include "debuglog/profiling_timers.h"
#include "errors/error_report.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace orvex::dbmaint {

namespace {

// Positions closer than this in both x and y are one place.
constexpr double kSamePlace = 0.1;

// The electrode letter names columns, so it must be a single letter.
char electrode_letter(std::string_view electrode) {
  if (electrode.size() != 1 || !std::isalpha(static_cast<unsigned char>(electrode[0])))
    throw std::invalid_argument("Invalid electrode letter");
  return electrode[0];
}

// Both electrodes of every reading, duplicates removed, in line, x, y order.
std::string locations_query(int16_t coordinate_mode, std::string_view electrode) {
  const char letter = electrode_letter(electrode);
  const std::string line = letter == 'C' ? "TxLine" : "RxLine";
  const std::string xy = (coordinate_mode == 1 ? "Map" : "") + std::string(1, letter);
  const std::string z(1, letter);
  const auto member = [&](char n) {
    return "SELECT DISTINCT Owner," + line + "," + xy + n + "X," + xy + n + "Y," + z + n +
           "Z FROM [Readings Data Table]";
  };
  return member('1') + " UNION " + member('2') + " ORDER BY " + line + "," + xy + "1X," + xy +
         "1Y;";
}

void list_locations(kestrine::dao::Recordset& rs, int32_t& position_count,
                    std::vector<NodeLocation>& positions, int32_t& distinct_count,
                    std::vector<int32_t>& distinct_index) {
  rs.MoveLast();
  const long rows = rs.RecordCount();
  if (rows <= 0) return;
  // Made afresh, holding only the rows kept, also when a later row fails.
  positions.clear();
  positions.reserve(static_cast<std::size_t>(rows));
  distinct_index.clear();
  int32_t previous_node = -1;
  double previous_x = db::kNullCoord, previous_y = db::kNullCoord;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const kestrine::dao::Value x = rs.Fields(2).value(), y = rs.Fields(3).value();
    if (x.is_null() || y.is_null()) continue;
    const NodeLocation row{rs.Fields(0).value().as_long(), x.as_double(), y.as_double(),
                           rs.Fields(4).value().as_double()};
    const bool moved =
        std::abs(row.x - previous_x) > kSamePlace || std::abs(row.y - previous_y) > kSamePlace;
    if (!moved && row.node == previous_node) continue;
    if (moved) {
      distinct_index.push_back(position_count);
      ++distinct_count;
    }
    positions.push_back(row);
    ++position_count;
    previous_node = row.node;
    previous_x = row.x;
    previous_y = row.y;
  }
}

}  // namespace

void initialise_locations(int16_t coordinate_mode, std::string_view electrode,
                          int32_t& position_count, std::vector<NodeLocation>& positions,
                          int32_t& distinct_count, std::vector<int32_t>& distinct_index) {
  namespace debuglog = kestrine::debuglog;
  debuglog::TraceScope trace("initialise_locations");
  debuglog::convert_timers(0);
  debuglog::start_timer(0);
  position_count = 0;
  distinct_count = 0;
  try {
    kestrine::dao::Recordset rs =
        db::open_kept(db::survey_database().database, locations_query(coordinate_mode, electrode));
    if (!(rs.IsBOF() && rs.IsEOF()))
      list_locations(rs, position_count, positions, distinct_count, distinct_index);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while initialising the locations: ", e);
  }
  debuglog::stop_timer(0);
  debuglog::convert_timers(0);
  trace.set_totals(std::to_string(std::llround(debuglog::timer_total(0) * 1000.0)));
}

}  // namespace orvex::dbmaint
