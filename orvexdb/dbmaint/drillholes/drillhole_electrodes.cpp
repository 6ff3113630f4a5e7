#include "dbmaint/drillholes/drillhole_electrodes.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

#include "dao/dao.h"
#include "dao/layer_state.h"

#include <cmath>
#include <string>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Value;

constexpr double kDegreesToRadians = 0.017453292;

struct Role {
  const char* electrode;  // C1, C2, P1, P2
  const char* line;
};
constexpr Role kRoles[] = {
    {"C1", "TxLine"}, {"C2", "Tx2Line"}, {"P1", "RxLine"}, {"P2", "Rx2Line"}};

// The collar of the hole met last: a failed find is remembered too, so that the rows
// of a hole without a collar are skipped and the next hole is looked up afresh.
struct RememberedHole {
  std::string name;
  bool found = false;
  double map_x = 0, map_y = 0;
  float rl = 0;
  float sin_azimuth = 0, cos_azimuth = 0, sin_dip = 0, cos_dip = 0;
};

double collar_value(kestrine::dao::Recordset& collars, const char* column) {
  return collars.Fields(column).value().as_double();
}

void find_collar(kestrine::dao::Recordset& collars, const std::string& hole, RememberedHole& r) {
  r.name = hole;
  r.found = false;
  collars.FindFirst("HoleID = ?", {Value(hole)});
  if (collars.NoMatch()) return;
  r.map_x = collar_value(collars, "MapX");
  r.map_y = collar_value(collars, "MapY");
  r.rl = static_cast<float>(collar_value(collars, "RL"));
  const float azimuth = static_cast<float>(collar_value(collars, "Azimuth"));
  const float dip = static_cast<float>(collar_value(collars, "Dip"));
  r.sin_azimuth = static_cast<float>(std::sin(azimuth * kDegreesToRadians));
  r.cos_azimuth = static_cast<float>(std::cos(azimuth * kDegreesToRadians));
  r.sin_dip = static_cast<float>(std::sin(dip * kDegreesToRadians));
  r.cos_dip = static_cast<float>(std::cos(dip * kDegreesToRadians));
  r.found = true;
}

double one_decimal(double v) { return std::nearbyint(v * 10.0) / 10.0; }

}  // namespace

void assign_drillhole_electrodes(const std::string& unset_among) {
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Database& db = survey.database;
  // A missing electrode ID is 0, in one statement for the four (each pass over the table
  // reads every row).
  std::string set, where;
  for (const Role& role : kRoles) {
    const std::string id = std::string(role.electrode) + "ElectrodeID";
    set += (set.empty() ? "" : ", ") + id + " = IIf(IsNull(" + id + "), 0, " + id + ")";
    where += (where.empty() ? "" : " OR ") + ("IsNull(" + id + ")");
  }
  db::execute_kept(db, "UPDATE [Readings Data Table] SET " + set + " WHERE " +
                           db::condition_among(unset_among, where));
  if (!survey.drillhole_collars.open || !survey.drillhole_electrodes.open) return;
  kestrine::dao::Recordset& collars = survey.drillhole_collars.rs;
  kestrine::dao::Recordset& electrodes = survey.drillhole_electrodes.rs;
  electrodes.Requery();
  if (electrodes.IsBOF() && electrodes.IsEOF()) return;
  kestrine::dao::BulkWrite scope(db);
  RememberedHole hole;
  for (electrodes.MoveFirst(); !electrodes.IsEOF(); electrodes.MoveNext()) {
    const int32_t id = electrodes.Fields("ID").value().as_long();
    const Value hole_value = electrodes.Fields("HoleID").value();
    const std::string hole_id = hole_value.is_null() ? std::string() : hole_value.as_text();
    const double station = electrodes.Fields("Station").value().as_double();
    const double d = std::fabs(electrodes.Fields("Depth").value().as_double());
    if (hole_id != hole.name) find_collar(collars, hole_id, hole);
    if (!hole.found) continue;
    // Single-precision products, as the collar's angles and RL are singles.
    const float dz = static_cast<float>(d * hole.sin_dip);
    const float h = static_cast<float>(d * hole.cos_dip);
    const double x = hole.map_x + static_cast<float>(h * hole.sin_azimuth);
    const double y = hole.map_y + static_cast<float>(h * hole.cos_azimuth);
    const float z = hole.rl - dz;
    if (electrodes.Fields("X").is_null() || electrodes.Fields("Y").is_null() ||
        electrodes.Fields("Z").is_null()) {
      electrodes.Edit();
      electrodes.Fields("X") = Value(x);
      electrodes.Fields("Y") = Value(y);
      electrodes.Fields("Z") = Value(static_cast<double>(z));
      electrodes.Update();
    }
    for (const Role& role : kRoles) {
      const std::string e = role.electrode;
      // A station stored as 12.26 must meet a reading's 12.26: compared within 0.05.
      const std::string sql = "UPDATE [Readings Data Table] SET " + e + "Depth = ?, " + e +
                              "ElectrodeID = ?, Map" + e + "X = ?, Map" + e + "Y = ? WHERE " +
                              role.line + " = ? AND ABS(" + e + " - ?) < 0.05";
      kestrine::dao::layer_state().current_sql = sql;
      db.Execute(sql, {Value(one_decimal(dz)), Value(id), Value(one_decimal(x)),
                       Value(one_decimal(y)), Value(hole_id), Value(station)});
    }
  }
  scope.Commit();
}

}  // namespace orvex::dbmaint
