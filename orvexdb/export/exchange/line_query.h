// The statement that selects the readings of one line of the exchange export: the data
// and array type, the window set, component, reading sense, clip rectangle, levels,
// depths, receiver dipoles and checked nodes of the window's choices, in the order the
// line writers expect.
#pragma once

#include "export/output_options.h"
#include "export/selection/selection_condition.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// What the statement reads besides the run's options.
struct LineQueryInputs {
  int32_t survey_type = 0;  // current_survey_type; 0 or less for all IP data
  int32_t data_type = 1;    // current_data_type
  // The Data Sense list: whether an item is chosen, its item data and its text.
  bool data_sense_chosen = false;
  int32_t data_sense_data = -999;
  std::string data_sense_text;
  // The window's dipole list (entry i for list item i + 1).
  std::vector<float> dipole_values;
  std::vector<bool> dipole_selected;
  int32_t selected_dipole_count = 0;
  // -1 when map coordinates are chosen and the output transform is on: the clip is then
  // made on the transformed positions by the line data matrix, not here.
  int16_t use_output_transform = 0;
  double clip_centre_x = 0, clip_half_width = 0, clip_centre_y = 0, clip_half_height = 0;
  // The raw labels of the line being written (only the Tx line for RIP and CSEM).
  std::string current_tx_line, current_rx_line;
};

// The statement of a line in two forms. The labels, the component and the data-sense
// text come from imported files: the statement that runs binds them, so no text of
// theirs (a quote, a NUL) can change it; the readable form shows them as quoted literals
// for the error report and the progress log.
struct LineQuery {
  std::string text;  // the readable statement: the texts as literals, quotes doubled
  std::string sql;   // the statement that runs: the texts as ? placeholders
  std::vector<kestrine::dao::Value> params;  // the texts, in the order of the placeholders
  // The same conditions for the end message's count: those that choose the line's
  // readings (its labels, the nodes), and the others, each with what it leaves out.
  BoundCondition chosen;
  std::vector<SelectionStep> steps;
};

// The statement; its readable form is also left in the database layer's current SQL.
// Numbers are written in the C locale. `chnode` is the comma list of checked node IDs,
// empty for no node condition.
LineQuery build_SQL_string(const LineQueryInputs& in, const OutputOptions& o,
                           const std::string& chnode);

// The index that finds a line's readings by transmitter and receiver line, as an export of
// all lines asks for one line after another; without it each line reads the whole table.
// Made when the file has none; a file that cannot take it is read without it. Rows of one
// line come from it in the order a read of the whole table meets them.
void ensure_line_index(kestrine::dao::Database& db);

// Opens the statement as the line's selection, its readable form kept as the current SQL.
kestrine::dao::Recordset open_line_query(kestrine::dao::Database& db, const LineQuery& query);

}  // namespace orvex::output
