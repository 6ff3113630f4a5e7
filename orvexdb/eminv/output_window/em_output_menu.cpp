#include "eminv/output_window/em_output_menu.h"

#include "db/survey_database.h"

#include "prompt/prompt.h"

namespace orvex::eminv {

bool em_output_window_may_open() {
  db::SurveyDatabase& survey = db::survey_database();
  bool controls = false;
  if (survey.open) {
    auto rs = survey.database.OpenRecordset("SELECT COUNT(*) FROM [Inversion Control]");
    controls = rs.Fields(0).value().as_long() > 0;
    rs.Close();
  }
  if (!controls) kestrine::prompt::message_box("There are no control parameters defined");
  return controls;
}

}  // namespace orvex::eminv
