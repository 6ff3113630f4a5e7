#include "processing/readings/csem_electrode_tracks.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "util/math/table_interpolation.h"
#include "util/parsing/text_fields.h"

#include "base/temp_names.h"
#include "dao/dao.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::processing {

namespace {

using kestrine::dao::Value;

constexpr double kListingStep = 0.1;

struct TrackElectrode {
  const char* name;
  const char* map_x;
  const char* map_y;
  const char* z;
};
constexpr TrackElectrode kTracks[] = {{"Tx1", "MapC1X", "MapC1Y", "C1Z"},
                                      {"Tx2", "MapC2X", "MapC2Y", "C2Z"},
                                      {"Rx1", "MapP1X", "MapP1Y", "P1Z"},
                                      {"Rx2", "MapP2X", "MapP2Y", "P2Z"}};

struct Track {
  std::vector<double> time, x, y, z;
};

Track read_track(kestrine::dao::Database& db, const TrackElectrode& e) {
  Track t;
  kestrine::dao::Recordset rs =
      db::open_kept(db, std::string("Select * FROM [CSEM Electrode Locations] WHERE Electrode ='") +
                            e.name + "' ORDER BY UNIXTime;");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value time = rs.Fields("UNIXTime").value();
    if (time.is_null()) continue;  // a fix without a time cannot be placed in the track
    t.time.push_back(time.as_double());
    t.x.push_back(db::field_value_or_null(rs.Fields("X").value()));
    t.y.push_back(db::field_value_or_null(rs.Fields("Y").value()));
    t.z.push_back(db::field_value_or_null(rs.Fields("Z").value()));
  }
  rs.Close();
  return t;
}

// The track's position at the time: status 0 with the values, -1 outside the track. A
// single fix is an electrode that does not move.
int32_t position_at(const Track& t, double time, std::array<double, 3>& values) {
  if (t.time.size() == 1) {
    values = {t.x[0], t.y[0], t.z[0]};
    return 0;
  }
  return util::interpolate_table(t.time, t.x, t.y, t.z, time, values);
}

std::string two_decimals(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
  return util::pad_left(std::string_view(text, static_cast<std::size_t>(r.ptr - text)), 10);
}

}  // namespace

std::string write_track_listing(const std::string& electrode, std::span<const double> time,
                                std::span<const double> x, std::span<const double> y,
                                std::span<const double> z) {
  if (time.size() < 2) return {};
  const double first = time.front();
  const double span = time.back() - first;
  const double lines = std::nearbyint(span / kListingStep + 1);
  if (!(lines >= 2)) return {};
  const double step = span / (lines - 1);
  const auto path = kestrine::base::make_unique_file(kestrine::base::temp_folder(),
                                                     "line_interp_test_" + electrode + "_", ".dat");
  if (!path) return {};
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  out << "Electrode X  Y  Z\r\n";
  for (int64_t i = 0; i < static_cast<int64_t>(lines); ++i) {
    std::array<double, 3> v{};
    if (util::interpolate_table(time, x, y, z, first + static_cast<double>(i) * step, v) != 0)
      continue;
    out << electrode << ' ' << two_decimals(v[0]) << ' ' << two_decimals(v[1]) << ' '
        << two_decimals(v[2]) << "\r\n";
  }
  out.close();
  if (!out) return {};
  return path->string();
}

int32_t Update_CSEM_plot_points() {
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Database& db = survey.database;
  try {
    if (!db::has_table(db, "CSEM Electrode Locations")) return 0;
    kestrine::dao::Transaction transaction(db);
    for (const TrackElectrode& e : kTracks)
      db::execute_kept(db, std::string("UPDATE [Readings Data Table] SET ") + e.map_x +
                               " = -1e32 WHERE SurveyType=10");
    kestrine::dao::Recordset readings =
        db::open_kept(db, "Select * FROM [Readings Data Table] WHERE SurveyType=10;");
    if (readings.IsEOF()) {
      readings.Close();
      transaction.commit();
      return 0;
    }
    readings.MoveLast();
    const int64_t reading_count = readings.RecordCount();
    int64_t missing = 0;
    for (const TrackElectrode& e : kTracks) {
      const Track track = read_track(db, e);
      if (track.time.empty()) {
        missing += reading_count;
        continue;
      }
      if (kestrine::debuglog::debug_log_state().debug_level > 0) {
        // The listing is a diagnostic: a failure to write it must not cost the positions.
        kestrine::debuglog::ignore_failure("the track listing is a diagnostic", [&] {
          write_track_listing(e.name, track.time, track.x, track.y, track.z);
        });
      }
      for (readings.MoveFirst(); !readings.IsEOF(); readings.MoveNext()) {
        const Value time = readings.Fields("UNIXTime").value();
        std::array<double, 3> v{};
        if (time.is_null() || position_at(track, time.as_double(), v) != 0) {
          ++missing;
          continue;
        }
        kestrine::dao::RowEdit row(readings, kestrine::dao::EditMode::Edit);
        readings.Fields(e.map_x) = Value(v[0]);
        readings.Fields(e.map_y) = Value(v[1]);
        readings.Fields(e.z) = Value(v[2]);
        row.update();
      }
    }
    readings.Close();
    transaction.commit();
    if (missing > 0)
      kestrine::prompt::message_box("Number of CSEM electrodes missing locations: " +
                                    std::to_string(missing));
    return 0;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occured while updating the CSEM electrode locations: ",
                                 e);
    return -1;
  }
}

}  // namespace orvex::processing
