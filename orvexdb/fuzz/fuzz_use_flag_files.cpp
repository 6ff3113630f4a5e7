// Any file as a TEM processing file whose use flags "Update Gilvane Use Flags" writes
// back: the file imported from its folder through the EM import dialog, its node put on
// display, then the update run over the folder as the menu runs it: the file backed up,
// read again, its flag bytes found and changed to the stored use decisions (every
// reading of the file's first half turned off) and the file replaced when any changed.
// Each input starts from a fresh folder and a survey without the readings and files an
// earlier one stored.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "../tests/support/node_tree_double.h"

#include "db/survey_database.h"
#include "display/node/node_display_state.h"
#include "mainwin/em_import/em_import_dialog.h"
#include "mainwin/em_import/gilvane_use_flags.h"
#include "processing/processing_state.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using kestrine::dao::Value;

// The node the import put the file's readings under (0: none).
int32_t node_of_the_readings() {
  auto rs = orvex::db::survey_database().database.OpenRecordset(
      "SELECT MIN(Owner) AS N FROM [Readings Data Table]");
  const Value v = rs.Fields("N").value();
  return v.is_null() ? 0 : v.as_long();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  orvex::db::SurveyDatabase& survey = orvex::db::survey_database();
  for (const char* table : {"Readings Data Table", "Survey Data Files"})
    survey.database.Execute(std::string("DELETE FROM [") + table + "]");
  const std::filesystem::path folder = orvex::fuzz::work_folder() / "flags";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  orvex::fuzz::write_input("flags/LINE1.PRC", data, size);

  orvex::processing::NodeSelection& selection =
      orvex::processing::processing_state().node_selection;
  static const int32_t root = [] {
    auto nodes = orvex::db::survey_database().database.OpenRecordset(
        "SELECT MIN(ID) AS R FROM [Survey Structure]");
    return nodes.Fields("R").value().as_long();
  }();
  selection.selected_parent_key = "ID_" + std::to_string(root);
  selection.show_dialog = [] { orvex::util::util_state().dialog_cancelled = 0; };
  orvex::mainwin::EmImportDialog dialog;
  dialog.load();
  dialog.loop = {"100", "200", "10", "20", "2", "25", "0.5"};
  dialog.line_direction = 0;
  dialog.set_folder(folder.string());
  dialog.import_files(orvex::mainwin::EmImportDialog::kImportAllFiles);
  const int32_t node = node_of_the_readings();
  if (node <= 0) return 0;

  auto rs = survey.database.OpenRecordset(
      "SELECT COUNT(*) AS N, MIN(ReadingID) AS F FROM [Readings Data Table]");
  const int32_t half = rs.Fields("N").value().as_long() / 2;
  const int32_t first = rs.Fields("F").value().as_long();
  rs.Close();
  survey.database.Execute("UPDATE [Readings Data Table] SET UseIP = 0 WHERE ReadingID < ?",
                          {Value(first + half)});
  orvex::processing::testing::FakeTree tree({{node, 0, true}});
  orvex::display::node_display_state().tree = &tree;
  orvex::view::view_state().current_node = 1;
  orvex::mainwin::em_import_services().show_flag_progress = [](const std::string&) {};
  kestrine::fuzz::chosen_file_dialogs().chosen = (folder / "any.prc").string();
  orvex::mainwin::update_gilvane_use_flags();
  orvex::display::node_display_state().tree = nullptr;
  return 0;
}
