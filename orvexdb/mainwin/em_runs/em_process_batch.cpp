#include "mainwin/em_runs/em_process_batch.h"

#include "commands/main_window_services.h"
#include "commands/shell_services.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "display/display_controls.h"
#include "display/node/node_display_state.h"
#include "eminv/process_control_list.h"
#include "eminv/run_commands/em_run_commands.h"
#include "view/view_state.h"

#include "debuglog/debug_log.h"
#include "prompt/prompt.h"

#include <cctype>
#include <exception>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

using kestrine::debuglog::write_debug_log;

std::vector<std::string> listed_lines(kestrine::dao::Database& db) {
  std::vector<std::string> lines;
  auto rs = db.OpenRecordset("Select DISTINCT Line FROM [Process Control Table] ORDER BY Line");
  for (; !rs.IsEOF(); rs.MoveNext())
    lines.push_back(rs.Fields(0).is_null() ? "" : rs.Fields(0).value().as_text());
  return lines;
}

// The line number of a label: the label without a last character that is not a digit
// ("100N" is line 100).
std::string line_number_of(const std::string& label) {
  if (!label.empty() && !std::isdigit(static_cast<unsigned char>(label.back())))
    return label.substr(0, label.size() - 1);
  return label;
}

// Makes the label the displayed Tx line of the node shown, so that the run reads and
// stores the stations of that line; false when the node has no such line.
bool show_tx_line(const std::string& label) {
  if (view::view_state().selected_tx_lines[0] == label) return true;
  display::ListControl& list = display::display_controls().Combo_Tx_line[0];
  for (int32_t i = 0; i < list.count(); ++i)
    if (list.entry(i).text == label) {
      list.select(i);
      return view::view_state().selected_tx_lines[0] == label;
    }
  return false;
}

// Shows the line and runs its list; false when the line could not be shown.
bool process_line(const std::string& label,
                  const commands::BatchEmServices::LineSelector& select_line,
                  const eminv::EmRunCommandServices& runs) {
  if (!select_line(line_number_of(label)) || !show_tx_line(label)) {
    kestrine::prompt::message_box("No survey line " + label + " to display");
    return false;
  }
  commands::set_check_box("Check_inverted", 1);
  int32_t act = 0;
  std::string line = label;
  eminv::get_inversion_control_list(act, line);
  const int32_t count = eminv::process_control_list().process_list_count;
  if (count <= 0) return true;
  eminv::EmRunParameters run;
  run.iOpt = 2;
  run.iFwd = eminv::kInvert;
  run.iPrev = 0;
  run.CurrentLine = label;
  // The list gives each entry's control and model; these only start the run.
  eminv::first_inversion_control(run.ControlID, run.InitialModelID);
  run.iStart = 1;
  run.iEnd = count;
  run.istep = 1;
  run.prevMisfitThreshold = 0;
  run.timeOffset = 0;
  run.AmplitudeScale = 1;
  run.RejectMisfitIncrease = 1;
  run.iskip = 10;
  write_debug_log(1, "call run_emlayer_inversion");
  runs.run_emlayer_inversion(run);
  write_debug_log(1, "return run_emlayer_inversion");
  return true;
}

}  // namespace

int run_emlayer_process(const commands::BatchEmServices::LineSelector& select_line,
                        const eminv::EmRunCommandServices& runs) {
  kestrine::dao::Database& db = db::survey_database().database;
  if (!db::has_table_any_case(db, "Process Control Table")) return 0;
  int status = 0;
  std::vector<std::string> lines;
  try {
    lines = listed_lines(db);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occurred doing the EMPROCESS: ") +
                                  e.what());
    return 1;
  }
  for (const std::string& label : lines) {
    try {
      if (!process_line(label, select_line, runs)) status = 1;
    } catch (const std::exception& e) {
      kestrine::prompt::message_box(std::string("An error occurred doing the EMPROCESS: ") +
                                    e.what());
      status = 1;
    }
  }
  return status;
}

}  // namespace orvex::mainwin
