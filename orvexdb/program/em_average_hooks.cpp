#include "program/em_average_hooks.h"

#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "display/node/node_display_state.h"
#include "import/em_averaging/em_average_upkeep.h"
#include "import/em_averaging/em_averaging.h"
#include "view/view_state.h"

#include <algorithm>
#include <span>

namespace orvex {

namespace {

// The readings recordset of the survey database, opened when it is not.
kestrine::dao::Recordset& readings_recordset() {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.readings.open)
    db::open_table_recordset(survey, survey.readings, "SELECT * FROM [Readings Data Table]");
  return survey.readings.rs;
}

}  // namespace

void install_em_average_hooks() {
  display::NodeDisplayServices& services = display::node_display_state().services;
  services.update_em_averages = [](int32_t mode, int32_t node_id) {
    int32_t tem_types = 0;
    import::update_em_averages(mode, node_id, readings_recordset(), tem_types);
  };
  // The display's callers name plot points by their place on the display axis.
  services.average_em_data = [](int32_t mode, int32_t node_id, const std::string& rx_line,
                                const std::string& tx_line, int32_t first, int32_t last) {
    const view::ViewState& v = view::view_state();
    const auto count = static_cast<size_t>(std::clamp<int32_t>(
        v.plot_point_count, 0, static_cast<int32_t>(v.display_plot_points.size()) - 1));
    const std::span<const double> points = std::span(v.display_plot_points).subspan(1, count);
    import::average_em_data(mode, node_id, rx_line, tx_line, points, first, last,
                            readings_recordset());
  };
}

}  // namespace orvex
