#include "export/exchange/line_query.h"

#include "export/output_left_out.h"
#include "export/output_numbers.h"
#include "export/output_options.h"
#include "export/selection/selection_condition.h"

#include "base/plain_numbers.h"
#include "dao/layer_state.h"
#include "db/db_helpers.h"
#include "db/quoted_text.h"
#include "db/readings/survey_types.h"

namespace orvex::output {

namespace {

using db::SurveyType;

// A single-precision limit in its shortest general form ("2", "2.5").
std::string limit_text(float value) { return kestrine::base::general_number_text(value, 7); }

// " AND <column> = v" for a range whose two ends are one value, else the ends given.
std::string range_condition(const char* column, float minimum, float maximum) {
  const std::string name = std::string(" AND ") + column;
  if (minimum > 0 && minimum == maximum) return name + " = " + limit_text(minimum);
  std::string c;
  if (minimum > 0) c += name + " >= " + limit_text(minimum);
  if (maximum > 0) c += name + " <= " + limit_text(maximum);
  return c;
}

// The two forms of the statement built side by side.
class LineStatement {
 public:
  LineStatement& operator+=(std::string_view part) {
    q_.text += part;
    q_.sql += part;
    return *this;
  }
  // A text value: a literal between the quote characters in the readable form, a bound
  // value in the statement that runs.
  void add_text(const std::string& value, char quote) {
    q_.text += db::quoted_text(value, quote);
    q_.sql += "?";
    q_.params.emplace_back(value);
  }
  // A condition of the selection, counted under `reason`; one without a reason chooses
  // the line's readings.
  void condition(std::string_view reason, std::string_view part) {
    *this += part;
    add_step(reason, std::string(part), {});
  }
  // The same with a text value after `lead`.
  void text_condition(std::string_view reason, std::string_view lead, const std::string& value,
                      char quote) {
    *this += lead;
    add_text(value, quote);
    add_step(reason, std::string(lead) + "?", {kestrine::dao::Value(value)});
  }
  LineQuery finish() { return std::move(q_); }

 private:
  void add_step(std::string_view reason, const std::string& part,
                std::vector<kestrine::dao::Value> values) {
    if (!reason.empty()) {
      add_selection_step(q_.steps, reason, part, std::move(values));
      return;
    }
    std::vector<SelectionStep> chosen;
    add_selection_step(chosen, "chosen", part, std::move(values));
    if (chosen.empty()) return;
    if (!q_.chosen.text.empty()) q_.chosen.text += " AND ";
    q_.chosen.text += chosen[0].condition.text;
    q_.chosen.values.insert(q_.chosen.values.end(), chosen[0].condition.values.begin(),
                            chosen[0].condition.values.end());
  }
  LineQuery q_;
};

}  // namespace

kestrine::dao::Recordset open_line_query(kestrine::dao::Database& db, const LineQuery& query) {
  kestrine::dao::layer_state().current_sql = query.text;
  // The walk only reads, a few dozen of the row's fields.
  return db.OpenRecordset(query.sql, kestrine::dao::RecordsetType::ReadOnlyDynaset, query.params);
}

void ensure_line_index(kestrine::dao::Database& db) {
  db::ensure_readings_index(db, "Readings Line Index", "TxLine, RxLine");
}

LineQuery build_SQL_string(const LineQueryInputs& in, const OutputOptions& o,
                           const std::string& chnode) {
  const int32_t type = in.survey_type;
  const bool rip = type == SurveyType::Rip;
  const bool csem = type == SurveyType::Csem;
  const bool tem = type == SurveyType::Tem;

  LineStatement s;
  s += "SELECT * FROM [Readings Data Table] WHERE ";
  s.condition(kLeftOtherDataType, "DataType = " + std::to_string(in.data_type));
  if (type <= 0) {
    s.condition(kLeftOtherArrayType,
                " AND SurveyType <> " + std::to_string(db::code(SurveyType::Tem)));
  } else {
    s.condition(kLeftOtherArrayType, " AND SurveyType = " + std::to_string(type));
  }
  if (o.time_window_set_id > 0)
    s.condition(kLeftOtherWindowSet, " AND TimeWindows = " + std::to_string(o.time_window_set_id));
  // Bound, so a component named like a column ("P1") still selects that component.
  if (!o.component.empty())
    s.text_condition(kLeftOtherComponent, " AND Component = ", o.component, '"');

  const bool sense_applies = type == SurveyType::DipoleDipole || type == SurveyType::PoleDipole ||
                             type == SurveyType::PolePole || type == SurveyType::DipolePole;
  if (in.data_sense_chosen && sense_applies) {
    if (in.data_sense_data == 1) s.condition(kLeftOtherSense, " AND ReadingSense > 0");
    if (in.data_sense_data == -1) s.condition(kLeftOtherSense, " AND ReadingSense < 0");
    if (in.data_sense_data == 0) s.condition(kLeftOtherSense, " AND ReadingSense = 0");
  } else if (tem) {
    if (o.output_average == 1)
      s.condition("that are no TEM averages", " AND Merged = 1");
    else
      s.condition("with a gain of 0 or less", " AND Gain > 0");
  } else if ((rip || csem) && in.data_sense_text != "All") {
    s.text_condition(kLeftOtherComponent, " AND Component = ", in.data_sense_text, '\'');
  }

  s.text_condition({}, " AND TxLine =", in.current_tx_line, '\'');
  if (!rip && !csem) s.text_condition({}, " AND RxLine =", in.current_rx_line, '\'');

  if (o.clip_to_limits != 0 && in.use_output_transform == 0) {
    const bool map = o.coordinate_mode == 1;
    s.condition(kLeftOutsideClip, std::string(" AND Abs(") +
                                      (map ? "MapPlotPointX" : "PlotPointX") + " - " +
                                      number_text(in.clip_centre_x, "0.0") + ") < " +
                                      number_text(in.clip_half_width, "0.0") + " And Abs(" +
                                      (map ? "MapPlotPointY" : "PlotPointY") + " - " +
                                      number_text(in.clip_centre_y, "0.0") + ") < " +
                                      number_text(in.clip_half_height, "0.0"));
  }

  if (!tem && !rip) {
    s.condition(kLeftOutsideLevels, range_condition("NLevel", o.min_n_level, o.max_n_level));
    s.condition(kLeftOutsideDepths,
                range_condition("PseudoDepth", o.min_pseudodepth, o.max_pseudodepth));
  }

  if (!rip)
    s.condition(kLeftOtherDipole,
                rx_dipole_condition(o.rx_dipole, in.dipole_values, in.dipole_selected,
                                    in.selected_dipole_count, limit_text));

  if (!chnode.empty()) s.condition({}, " AND Owner IN(" + chnode + ")");

  if (tem) {
    s += o.output_average == 1 ? " ORDER BY PlotPoint" : " ORDER BY PlotPoint,Gain";
  } else if (rip) {
    s += " ORDER BY RxLineNumber,Component;";
  } else if (csem) {
    s += " ORDER BY C1,P1,Component;";
  } else {
    s += in.dipole_values.size() > 1 ? " ORDER BY RxDipole,C1" : " ORDER BY C1";
  }
  LineQuery q = s.finish();
  kestrine::dao::layer_state().current_sql = q.text;
  return q;
}

}  // namespace orvex::output
