#include "import/store/line_merge.h"

#include "db/db_helpers.h"
#include "import/import_state.h"
#include "import/store/reading_store_rows.h"
#include "import/store/reading_store_state.h"

#include "dao/dao.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <cctype>
#include <optional>
#include <vector>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

constexpr std::size_t kLabelLength = 32;  // the line columns of the readings

// The other files whose readings the line node holds, as registered.
std::vector<std::string> other_files_of_line(db::SurveyDatabase& survey, int32_t node,
                                             int32_t survey_file_id) {
  kestrine::dao::Recordset rs = db::open_kept(
      survey.database,
      "SELECT DISTINCT f.SurveyFile FROM [Readings Data Table] r INNER JOIN [Survey Data Files] f "
      "ON r.SurveyFileID = f.ID WHERE r.Owner = ? AND r.SurveyFileID <> ? ORDER BY f.SurveyFile",
      {Value(node), Value(survey_file_id)});
  std::vector<std::string> names;
  for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.Fields(0).value().as_text());
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

// The label the user gives the file's readings; none keeps them on the shared line.
std::optional<std::string> ask_line_label(const StoredFileNotes& notes, const std::string& label,
                                          const std::vector<std::string>& others) {
  const std::string text = "The readings of " + notes.file_name + " would go into Line " + label +
                           ", which already holds the readings of " + joined(others) +
                           ".\r\n\r\nEnter the line name for the readings of this file, or "
                           "Cancel to add them to Line " +
                           label + ".";
  std::string offered = own_line_label(notes.file_name, label);
  for (;;) {
    const std::optional<std::string> answer =
        kestrine::prompt::input_box(text, "Line already holds readings", offered);
    if (!answer) return std::nullopt;
    const std::string chosen = kestrine::text::trim(*answer);
    if (chosen.empty() || chosen == label) return std::nullopt;
    if (chosen.size() <= kLabelLength) return chosen;
    kestrine::prompt::message_box("A line name holds at most 32 characters");
    offered = chosen.substr(0, kLabelLength);
  }
}

void relabel(db::ReadingWithTexts& r, const std::string& from, const std::string& to) {
  ImportState& s = import_state();
  for (std::string* line :
       {&r.TxLine, &r.Tx2Line, &r.RxLine, &r.Rx2Line, &s.import_tx_dipole.Line,
        &s.import_tx_dipole.Line2, &s.import_rx_dipole.Line, &s.import_rx_dipole.Line2})
    if (*line == from) *line = to;
}

}  // namespace

std::string own_line_label(const std::string& file_name, const std::string& label) {
  std::string base = kestrine::paths::file_base_name(file_name);
  // Blanks, quotes and the like stay out of a label that names files and queries.
  for (char& c : base)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
  const std::size_t room = kLabelLength > label.size() + 1 ? kLabelLength - label.size() - 1 : 0;
  if (base.size() > room) base.resize(room);
  return base.empty() ? label : base + "_" + label;
}

void settle_line_of_file(db::SurveyDatabase& survey, int32_t owner_id, int32_t survey_file_id,
                         bool asks, db::ReadingWithTexts& reading) {
  const std::string label = import_state().import_rx_dipole.Line;
  if (label.empty()) return;  // filed under the owner itself
  StoredFileNotes& notes = reading_store_state().file_notes;
  if (const auto known = notes.line_labels.find(label); known != notes.line_labels.end()) {
    if (known->second != label) relabel(reading, label, known->second);
    return;
  }
  std::string chosen = label;
  const int32_t node = existing_line_node(survey, owner_id, label);
  if (node >= 0) {
    const std::vector<std::string> others = other_files_of_line(survey, node, survey_file_id);
    if (!others.empty()) {
      if (asks)
        if (std::optional<std::string> own = ask_line_label(notes, label, others)) chosen = *own;
      if (chosen == label) notes.merged_lines.push_back({"Line " + label, others});
    }
  }
  notes.line_labels[label] = chosen;
  // The chosen line is settled too, so that its own readings are not asked about again.
  notes.line_labels.emplace(chosen, chosen);
  if (chosen != label) relabel(reading, label, chosen);
}

}  // namespace orvex::import
