#include "dbmaint/drillholes/drillhole_list.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/locations/location_state.h"

#include "base/text.h"
#include "dao/dao.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Value;

constexpr double kDegreesToRadians = 0.017453292;
constexpr int32_t kSmallestCapacity = 32;

double number_or_zero(kestrine::dao::Recordset& rs, const char* column) {
  const Value v = rs.Fields(column).value();
  return v.is_null() ? 0.0 : v.as_double();
}

std::string number_text(double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

Drillhole read_collar(kestrine::dao::Recordset& collars) {
  Drillhole h;
  h.HoleID = collars.Fields("HoleID").value().as_text();
  const Value number = collars.Fields("HoleNumber").value();
  if (!number.is_null()) {
    h.HoleNumberText = std::string(kestrine::base::trim_blanks(number_text(number.as_double())));
    h.HoleNumber = static_cast<int32_t>(std::nearbyint(number.as_double()));
  }
  h.X = number_or_zero(collars, "X");
  h.Y = number_or_zero(collars, "Y");
  h.RL = static_cast<float>(number_or_zero(collars, "RL"));
  h.EOH = static_cast<float>(number_or_zero(collars, "EOH"));
  h.Azimuth = static_cast<float>(number_or_zero(collars, "Azimuth"));
  h.SinAzimuth = static_cast<float>(std::sin(h.Azimuth * kDegreesToRadians));
  h.CosAzimuth = static_cast<float>(std::cos(h.Azimuth * kDegreesToRadians));
  h.Dip = static_cast<float>(number_or_zero(collars, "Dip"));
  h.SinDip = static_cast<float>(std::sin(h.Dip * kDegreesToRadians));
  h.CosDip = static_cast<float>(std::cos(h.Dip * kDegreesToRadians));
  return h;
}

}  // namespace

void load_drillhole_list(int32_t mode) {
  DrillholeList& list = location_state().drillholes;
  list.HolesInUse = -1;
  list.HighestCollarRL = -1e32f;
  list.MaxHoleSeparation = 0;
  list.UsedHoleCount = 0;
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Recordset names = db::open_kept(
      survey.database,
      mode == 1 ? "SELECT DISTINCT HoleID as TxLine FROM [Drillhole Collars]"
                : "SELECT DISTINCT TxLine FROM [Readings Data Table] UNION (SELECT DISTINCT "
                  "Tx2Line as TxLine FROM [Readings Data Table]) UNION (SELECT DISTINCT RxLine "
                  "as TxLine FROM [Readings Data Table]) UNION (SELECT DISTINCT Rx2Line as TxLine "
                  "FROM [Readings Data Table]) ORDER BY  TxLine");
  if (names.IsEOF()) {
    list.Count = 0;
    list.holes.clear();
    list.HighestCollarRL = 0;
    return;
  }
  names.MoveLast();
  list.Capacity = std::max(static_cast<int32_t>(names.RecordCount()), kSmallestCapacity);
  names.MoveFirst();
  list.holes.clear();
  list.holes.reserve(static_cast<std::size_t>(list.Capacity));
  list.UsedHoles.assign(static_cast<std::size_t>(list.Capacity) + 1, 0);
  list.Count = 0;
  kestrine::dao::Recordset& collars = survey.drillhole_collars.rs;
  // Names that differ only in letter case find one collar and must give one hole,
  // whatever order the names come in.
  std::set<std::string> loaded;
  for (; !names.IsEOF(); names.MoveNext()) {
    const Value name = names.Fields("TxLine").value();
    if (name.is_null()) continue;
    collars.FindFirst("HoleID = ?", {Value(name.as_text())});
    if (collars.NoMatch()) continue;
    Drillhole hole = read_collar(collars);
    if (!loaded.insert(kestrine::base::ascii_upper(hole.HoleID)).second) continue;
    list.HighestCollarRL = std::max(list.HighestCollarRL, hole.RL);
    list.holes.push_back(std::move(hole));
    ++list.Count;
  }
  names.Close();
  if (list.HighestCollarRL == -1e32f) list.HighestCollarRL = 0;
}

void mark_drillhole_used(int32_t k) {
  DrillholeList& list = location_state().drillholes;
  Drillhole& hole = list.hole(k);
  if (hole.HoleUsed == 1) return;
  hole.HoleUsed = 1;
  ++list.UsedHoleCount;
  if (list.UsedHoles.size() <= static_cast<std::size_t>(list.UsedHoleCount))
    list.UsedHoles.resize(static_cast<std::size_t>(list.UsedHoleCount) + 1, 0);
  list.UsedHoles[static_cast<std::size_t>(list.UsedHoleCount)] = k;
}

void find_drillhole_index(std::string_view name, std::string& last_name, int32_t& last_index) {
  if (name == last_name && last_index != -1) return;
  last_index = -1;
  DrillholeList& list = location_state().drillholes;
  for (int32_t i = 1; i <= list.Count; ++i) {
    if (list.hole(i).HoleID != name) continue;
    last_index = i;
    last_name = list.hole(i).HoleID;
    return;
  }
}

void setup_drillholes_for_output(int32_t mode, int16_t& result) {
  LocationState& state = location_state();
  DrillholeList& list = state.drillholes;
  result = 0;
  list.Count = 0;
  list.holes.clear();
  list.UsedHoleCount = 0;
  if (!db::survey_database().drillhole_collars.open) return;
  load_drillhole_list(mode);
  if (state.crosshole_inversion_option != 1) {
    result = 0;
    return;
  }
  if (list.Count < 1) {
    kestrine::prompt::message_box(
        "There are not enough drillholes defines to generate the required output");
    return;
  }
  result = -1;
  for (Drillhole& h : list.holes) h.HoleUsed = 0;
  std::fill(list.UsedHoles.begin(), list.UsedHoles.end(), 0);
}

}  // namespace orvex::dbmaint
