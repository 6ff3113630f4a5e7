#include "processing/site_map/site_map_links.h"

#include "db/survey_database.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "view/view_state.h"

#include <array>

namespace orvex::processing {

namespace dao = kestrine::dao;

namespace {

constexpr int32_t pole_pole = 5;
constexpr int32_t pole_dipole = 2;

// The reading of the current cell's first repeat, or null.
const db::ReadingValues* current_reading() {
  const view::ViewState& d = view::view_state();
  if (d.current_plot_point <= 0 || d.current_level <= 0) return nullptr;
  const auto& range = d.cell_reading_range;
  if (d.current_level >= range.n1 || d.current_plot_point >= range.n2 || range.n3 < 2)
    return nullptr;
  const int32_t k = range(d.current_level, d.current_plot_point, 1);
  if (k < 1 || k > d.display_reading_count || k >= static_cast<int32_t>(d.display_readings.size()))
    return nullptr;
  return &d.display_readings[static_cast<size_t>(k)];
}

// C1, C2, P1, P2 of a reading in the coordinates the statement reads.
std::array<double, 8> electrodes_of(const db::ReadingValues& r, bool map) {
  if (map) return {r.MapC1X, r.MapC1Y, r.MapC2X, r.MapC2Y, r.MapP1X, r.MapP1Y, r.MapP2X, r.MapP2Y};
  return {r.C1X, r.C1Y, r.C2X, r.C2Y, r.P1X, r.P1Y, r.P2X, r.P2Y};
}

}  // namespace

LinkStatement link_statement(int32_t node_id, int16_t show_links) {
  const view::ViewState& d = view::view_state();
  LinkStatement s;
  s.sql = d.display_coordinates == 1
              ? "SELECT DISTINCT SurveyType,MapC1X as X1,MapC1Y AS Y1,MapC2X as X2,MapC2Y AS "
                "Y2,MapP1X AS X3,MapP1Y AS Y3,MapP2X AS X4,MapP2Y AS Y4 FROM [Readings Data "
                "Table] WHERE Owner = "
              : "SELECT DISTINCT SurveyType,C1X as X1,C1Y AS Y1,C2X as X2,C2Y AS Y2,P1X AS "
                "X3,P1Y AS Y3,P2X AS X4,P2Y AS Y4 FROM [Readings Data Table] WHERE Owner = ";
  s.sql += std::to_string(node_id);
  if (show_links != 1) return s;
  const db::ReadingValues* r = current_reading();
  if (!r) return s;
  s.current = r;
  if (r->DownholeDataType != 0) {
    // Line names are bound values: they are matched literally, whatever they hold.
    s.line_mode = true;
    s.sql += " AND (TxLine = ? OR Tx2Line = ?) AND (RxLine = ? OR Rx2Line = ?)";
    s.params = {dao::Value(d.selected_tx_lines[0]), dao::Value(d.selected_tx_lines[1]),
                dao::Value(d.selected_rx_lines[0]), dao::Value(d.selected_rx_lines[1])};
  } else {
    // The stored plot point and level are matched within half a hundredth, whatever their
    // decimals.
    s.sql += " AND ABS(PlotPoint - ?) < 0.005 AND ABS(nlevel - ?) < 0.005";
    s.params = {dao::Value(r->PlotPoint), dao::Value(r->NLevel)};
  }
  if (d.selected_reading_sense != -999)
    s.sql += " AND ReadingSense = " + std::to_string(d.selected_reading_sense);
  return s;
}

void draw_site_map_links(const NodeTree& tree, PlanCanvas& picture, int16_t show_links,
                         int16_t apply_transform, const geometry::PointTransform& transform) {
  const view::ViewState& d = view::view_state();
  const SiteMapView& view = processing_state().site_map.view;
  picture.set_pen_width(1);
  const int32_t node_id = node_id_of_key(tree.GetNodeKey(d.current_node));
  dao::Recordset& structure = db::survey_database().structure.rs;
  structure.FindFirst("ID = ?", {dao::Value(node_id)});
  if (structure.NoMatch()) return;
  const dao::Value children = structure.Fields("NumChildren").value();
  const dao::Value data = structure.Fields("NumData").value();
  if ((!children.is_null() && children.as_long() > 0) || data.is_null() || data.as_long() <= 0)
    return;

  const LinkStatement s = link_statement(node_id, show_links);
  const bool map = d.display_coordinates == 1;
  dao::layer_state().current_sql = s.sql;
  dao::Recordset rs = db::survey_database().database.OpenRecordset(s.sql, s.params);
  const int height = picture.height();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::array<double, 8> raw{};
    for (int k = 0; k < 8; ++k) raw[static_cast<size_t>(k)] = rs.Fields(k + 1).value().as_double();
    std::array<double, 8> px{};
    for (size_t e = 0; e < 4; ++e) {
      double x = raw[2 * e], y = raw[2 * e + 1], z = 0;
      transform_position(apply_transform, transform, x, y, z);
      px[2 * e] = picture_x(view, x);
      px[2 * e + 1] = picture_y(view, height, y);
    }
    auto join = [&](size_t a, size_t b) {
      picture.line(px[2 * a], px[2 * a + 1], px[2 * b], px[2 * b + 1], colour_black);
    };
    constexpr size_t c1 = 0, c2 = 1, p1 = 2, p2 = 3;
    const int32_t type = rs.Fields(0).value().as_long();
    if (type == pole_pole) {
      join(c1, p1);
    } else if (type == pole_dipole) {
      join(c1, p1), join(p1, p2), join(p2, c1);
    } else {
      if (s.line_mode && d.diagonal_highlight_mode < 3 && s.current) {
        const std::array<double, 8> r = electrodes_of(*s.current, map);
        const int32_t mode = d.diagonal_highlight_mode;
        const bool same_tx = raw[0] == r[0] && raw[1] == r[1] && raw[2] == r[2] && raw[3] == r[3];
        const bool same_rx = raw[4] == r[4] && raw[5] == r[5] && raw[6] == r[6] && raw[7] == r[7];
        if ((mode == 0 || mode == 2) && !same_tx) continue;
        if ((mode == 1 || mode == 2) && !same_rx) continue;
      }
      join(c1, p1), join(p1, p2), join(p2, c2), join(c2, c1);
    }
  }
  rs.Close();
}

}  // namespace orvex::processing
