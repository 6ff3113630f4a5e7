#include "thresholds/threshold_rules.h"

#include "thresholds/shown_statements.h"
#include "thresholds/threshold_flags.h"
#include "thresholds/user_condition.h"

#include "commands/node_recalculation.h"
#include "commands/node_tree_walk.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>

namespace orvex::thresholds {

namespace dao = kestrine::dao;
using dao::Database;
using dao::Recordset;
using dao::Value;

namespace {

// Renews the readings recordset after a rollback, keeping the statement that ran last in
// current_sql for whoever reports on it.
void renew_readings_recordset() {
  const std::string kept = dao::layer_state().current_sql;
  db::reopen_readings_recordset();
  dao::layer_state().current_sql = kept;
}

// Cell values 31 and 32 when the cell has no used apparent resistivity.
constexpr float kNoResistivity = -99999.0f;

// Runs one engine as one transaction: committed after a real run, rolled back after a
// test run and after a failure, which sets ierr -1 and puts numChanged back.
template <typename Work>
void run_engine(bool test_only, int32_t& numChanged, int32_t& ierr, std::string* error,
                Work&& work) {
  Database& db = db::survey_database().database;
  const int32_t entry = numChanged;
  bool rolled_back = false;
  try {
    {
      kestrine::dao::Transaction transaction(db);
      rolled_back = true;  // unless committed below
      work(db);
      if (test_only)
        transaction.rollback();
      else
        transaction.commit();
      rolled_back = test_only;
    }
    if (test_only) renew_readings_recordset();
    ierr = 0;
  } catch (const std::exception& e) {
    if (rolled_back) renew_readings_recordset();
    numChanged = entry;
    ierr = -1;
    if (error) *error = kestrine::errors::error_info(e).description;
  }
}

void walk_leaves(const commands::SurveyTreeView& tree, int32_t inode,
                 const std::function<void(int32_t id)>& leaf) {
  commands::walk_tree_leaves(tree, inode, commands::NodeWalk::AllChildren,
                             [&](int32_t node) { leaf(commands::tree_node_id(tree, node)); });
}

const std::array<const char*, 8> kLocalColumns = {"C1X", "C1Y", "C2X", "C2Y",
                                                  "P1X", "P1Y", "P2X", "P2Y"};
const std::array<const char*, 8> kMapColumns = {"MapC1X", "MapC1Y", "MapC2X", "MapC2Y",
                                                "MapP1X", "MapP1Y", "MapP2X", "MapP2Y"};

ElectrodeCoordinates read_coordinates(Recordset& rs, int32_t iCoord) {
  const auto& columns = iCoord == 0 ? kLocalColumns : kMapColumns;
  std::array<double, 8> v{};
  for (size_t i = 0; i < v.size(); ++i) v[i] = rs.Fields(columns[i]).value().as_double();
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

double distance(double ax, double ay, double bx, double by) {
  const double dx = ax - bx, dy = ay - by;
  return std::sqrt(dx * dx + dy * dy);
}

// The leaf step of the coupling and distance rules: each reading on for the flag is
// judged by `fails`; returns the leaf's count.
template <typename Fails>
int32_t geometric_leaf(Database& db, int32_t id, int32_t iCoord, std::string_view flag,
                       bool test_only, Fails&& fails) {
  const std::string head = "SELECT * FROM [Readings Data Table] WHERE Owner = ";
  const std::string tail = " AND " + flag_on_test(flag);
  Recordset rs = open_shown(db, head + std::to_string(id) + tail, head + "?" + tail, {Value(id)});
  int32_t count = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    if (!fails(read_coordinates(rs, iCoord))) continue;
    ++count;
    if (!test_only) turn_flag_off(rs, flag);
  }
  rs.Close();
  if (!test_only && count > 0) stamp_revised(id);
  return count;
}

}  // namespace

double electrode_coupling(const ElectrodeCoordinates& e) {
  const bool tx_pole =
      std::fabs(e.c1x - e.c2x) + std::fabs(e.c1y - e.c2y) < 0.01 || std::fabs(e.c2x + 99999) < 1;
  const bool rx_pole =
      std::fabs(e.p1x - e.p2x) + std::fabs(e.p1y - e.p2y) < 0.01 || std::fabs(e.p1x + 99999) < 1;
  const double c1p2 = distance(e.c1x, e.c1y, e.p2x, e.p2y);
  if (tx_pole && rx_pole) return c1p2 > 0 ? 100 : -1;
  if (tx_pole || rx_pole) {
    const double ra = c1p2;
    const double rb =
        tx_pole ? distance(e.c1x, e.c1y, e.p1x, e.p1y) : distance(e.c2x, e.c2y, e.p2x, e.p2y);
    if (!(ra > 0 && rb > 0)) return -1;
    return std::fabs(1 / ra - 1 / rb) * std::min(ra, rb) * 100;
  }
  const double c1p1 = distance(e.c1x, e.c1y, e.p1x, e.p1y);
  const double c2p2 = distance(e.c2x, e.c2y, e.p2x, e.p2y);
  const double c2p1 = distance(e.c2x, e.c2y, e.p1x, e.p1y);
  if (!(c1p2 > 0 && c1p1 > 0 && c2p2 > 0 && c2p1 > 0)) return -1;
  return std::fabs(1 / c1p2 - 1 / c1p1 - 1 / c2p2 + 1 / c2p1) * std::min({c1p2, c1p1, c2p2, c2p1}) *
         100;
}

double shortest_electrode_distance(const ElectrodeCoordinates& e) {
  return std::min({distance(e.c1x, e.c1y, e.p1x, e.p1y), distance(e.c1x, e.c1y, e.p2x, e.p2y),
                   distance(e.c2x, e.c2y, e.p1x, e.p1y), distance(e.c2x, e.c2y, e.p2x, e.p2y)});
}

void assign_node_thresholds(const commands::SurveyTreeView& tree, int32_t inode,
                            std::string_view chflag, std::string_view chThresh, bool doTestOnly,
                            int32_t& numChanged, int32_t& ierr, std::string* error) {
  run_engine(doTestOnly, numChanged, ierr, error, [&](Database& db) {
    require_threshold_flag(chflag);
    require_user_condition(db, chThresh);
    const std::string head = "UPDATE [Readings Data Table] SET " + flag_off_assignment(chflag) +
                             " WHERE " + flag_on_test(chflag) + " AND (" + std::string(chThresh) +
                             ") AND Owner = ";
    walk_leaves(tree, inode, [&](int32_t id) {
      execute_shown(db, head + std::to_string(id), head + "?", {Value(id)});
      numChanged += static_cast<int32_t>(db.RecordsAffected());
      if (!doTestOnly && numChanged > 0) stamp_revised(id);
    });
  });
}

void apply_angle_thresholds(const commands::SurveyTreeView& tree, int32_t inode, int32_t /*iCoord*/,
                            std::string_view chflag, float thresh, bool doTestOnly,
                            int32_t& numChanged, int32_t& ierr, std::string* error) {
  run_engine(doTestOnly, numChanged, ierr, error, [&](Database& db) {
    require_threshold_flag(chflag);
    const std::string across_head =
        "SELECT * FROM [Readings Data Table] WHERE TxLineNumber<>RxLineNumber AND Owner = ";
    const std::string across_tail = "  AND " + flag_on_test(chflag);
    // The in-line step turns off the chosen flag and counts only readings that were on.
    const std::string inline_head =
        "UPDATE [Readings Data Table] SET " + flag_off_assignment(chflag) + " WHERE " +
        flag_on_test(chflag) +
        " AND TxLineNumber=RxLineNumber AND ABS(C1-(P1+P2)/2)<= ABS(P2-p1)/2+5 AND Owner = ";
    walk_leaves(tree, inode, [&](int32_t id) {
      Recordset rs = open_shown(db, across_head + std::to_string(id) + across_tail,
                                across_head + "?" + across_tail, {Value(id)});
      for (; !rs.IsEOF(); rs.MoveNext()) {
        // The line-number difference stands for the cross-line distance.
        const double d = rs.Fields("TxLineNumber").value().as_double() -
                         rs.Fields("RxLineNumber").value().as_double();
        const double c1 = rs.Fields("C1").value().as_double();
        const auto a1 = static_cast<float>(
            std::fabs(std::atan((c1 - rs.Fields("P1").value().as_double()) / d)));
        const auto a2 = static_cast<float>(
            std::fabs(std::atan((c1 - rs.Fields("P2").value().as_double()) / d)));
        if (!(a1 < thresh || a2 < thresh)) continue;
        ++numChanged;
        if (!doTestOnly) turn_flag_off(rs, chflag);
      }
      rs.Close();
      execute_shown(db, inline_head + std::to_string(id), inline_head + "?", {Value(id)});
      numChanged += static_cast<int32_t>(db.RecordsAffected());
      if (!doTestOnly) stamp_revised(id);
    });
  });
}

void apply_coupling_threshold(const commands::SurveyTreeView& tree, int32_t inode, int32_t iCoord,
                              std::string_view chflag, float thresh, bool doTestOnly,
                              int32_t& numChanged, int32_t& ierr, std::string* error) {
  run_engine(doTestOnly, numChanged, ierr, error, [&](Database& db) {
    require_threshold_flag(chflag);
    walk_leaves(tree, inode, [&](int32_t id) {
      numChanged +=
          geometric_leaf(db, id, iCoord, chflag, doTestOnly, [&](const ElectrodeCoordinates& e) {
            return static_cast<float>(electrode_coupling(e)) < thresh;
          });
    });
  });
}

void apply_distance_threshold(const commands::SurveyTreeView& tree, int32_t inode, int32_t iCoord,
                              std::string_view chflag, float thresh, int32_t iTest, bool doTestOnly,
                              int32_t& numChanged, int32_t& ierr, std::string* error) {
  run_engine(doTestOnly, numChanged, ierr, error, [&](Database& db) {
    require_threshold_flag(chflag);
    walk_leaves(tree, inode, [&](int32_t id) {
      numChanged +=
          geometric_leaf(db, id, iCoord, chflag, doTestOnly, [&](const ElectrodeCoordinates& e) {
            const auto d = static_cast<float>(shortest_electrode_distance(e));
            return iTest == 1 ? d > thresh : d < thresh;
          });
    });
  });
}

void apply_reciprocal_thresholds(int16_t Index, const commands::SurveyTreeView& tree, int32_t inode,
                                 std::string_view chflag, float thresh, bool doTestOnly,
                                 int32_t& numChanged) {
  numChanged = 0;
  require_threshold_flag(chflag);
  view::ViewState& s = view::view_state();
  Database& db = db::survey_database().database;
  const std::string head =
      "UPDATE [Readings Data Table] SET " + flag_off_assignment(chflag) + " WHERE ReadingID = ";
  const auto fails = [&](int32_t l, int32_t p) {
    if (Index == 2) return s.cell_values(l, p, 18) > thresh;
    if (Index != 1) return false;
    const float lo = s.cell_values(l, p, 31), hi = s.cell_values(l, p, 32);
    // A cell without a used resistivity has no spread to judge.
    if (lo <= kNoResistivity || hi <= kNoResistivity) return false;
    return hi - lo > hi * thresh / 100.0f;
  };
  const bool grid = s.cell_reading_range.n1 > s.level_count &&
                    s.cell_reading_range.n2 > s.plot_point_count &&
                    s.cell_values.n1 > s.level_count && s.cell_values.n2 > s.plot_point_count &&
                    s.cell_values.n3 > 32;
  if (!grid) return;
  try {
    kestrine::dao::Transaction transaction(db);
    for (int32_t p = 1; p <= s.plot_point_count; ++p) {
      for (int32_t l = 1; l <= s.level_count; ++l) {
        const int32_t first = s.cell_reading_range(l, p, 1), last = s.cell_reading_range(l, p, 2);
        if (first <= 0 || !fails(l, p)) continue;
        for (int32_t i = first; i <= last && i <= s.display_reading_count; ++i) {
          db::ReadingValues& r = s.display_readings[static_cast<size_t>(i)];
          if (!reading_flag_on(r, chflag)) continue;
          ++numChanged;
          if (doTestOnly) continue;
          turn_reading_flag_off(r, chflag);
          execute_shown(db, head + std::to_string(r.ReadingID), head + "?", {Value(r.ReadingID)});
        }
      }
    }
    if (!doTestOnly && numChanged > 0) stamp_revised(commands::tree_node_id(tree, inode));
    transaction.commit();
  } catch (...) {
    // Rolled back by now: the stored rows are read afresh.
    renew_readings_recordset();
    throw;
  }
}

}  // namespace orvex::thresholds
