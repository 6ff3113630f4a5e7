// Every program-wide state object is reset by its area's reset, which reset_program_state()
// and every test program linking the area run. The accessors the sources declare (a
// function without arguments returning a reference to what it keeps, and an install_
// function that swaps in a service or hook) are compared with the list below, which names
// the line of the reset that covers each. A new accessor fails here until its reset is
// added and listed.
#include <gtest/gtest.h>

#include "support/source_code.h"

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Coverage {
  // The statement of its area's reset that brings it back; empty when the
  // accessor keeps nothing a test or a new survey must not see (then `why`).
  const char* reset;
  const char* why = "";
};

const std::map<std::string, Coverage>& reset_list() {
  static const std::map<std::string, Coverage> list = {
      {"current_reading", {"db::reset_reading_records();"}},
      {"transfer_reading", {"db::reset_reading_records();"}},
      {"current_reading_dataset", {"db::reset_current_reading_dataset();"}},
      {"survey_database", {"db::reset_survey_database();"}},
      {"current_survey_file_id", {"db::reset_survey_file_registration();"}},
      {"reading_index", {"db::reset_location_indexes();"}},
      {"searched_reading_index", {"import::reset_reading_index_fill();"}},
      {"inversion_locations_index", {"db::reset_location_indexes();"}},
      {"install_default_window_sets_loader", {"db::reset_default_window_sets_loader();"}},
      {"layer_state", {"kestrine::dao::reset_layer_state();"}},
      {"util_state", {"util::reset_util_state();"}},
      {"program_preferences", {"util::reset_program_preferences();"}},
      {"install_event_pump", {"util::reset_event_pump();"}},
      {"geometry_state", {"geometry::reset_geometry_state();"}},
      {"import_state", {"import::reset_import_state();"}},
      {"dump_reader_state", {"import::reset_dump_reader_state();"}},
      {"import_options", {"import::reset_import_options();"}},
      {"import_window_state", {"import::reset_import_window_state();"}},
      {"import_window_services", {"import::reset_import_window_services();"}},
      {"elrec_coordinate_choices", {"import::reset_elrec_coordinate_choices();"}},
      {"reading_store_state", {"import::reset_reading_store_state();"}},
      {"tem_import_state", {"import::reset_tem_import_state();"}},
      {"location_import_services", {"import::reset_location_import_services();"}},
      {"em_average_state", {"import::reset_em_average_state();"}},
      {"reader_table",
       {"",
        "the reader records are built once from the reader families and hold no "
        "survey's data"}},
      {"topo_grid_list", {"dbmaint::reset_topo_grid_list();"}},
      {"location_state", {"dbmaint::reset_location_state();"}},
      {"station_list", {"dbmaint::reset_station_list();"}},
      {"reading_copy_state", {"dbmaint::reset_reading_copy_state();"}},
      {"upgrade_state", {"dbmaint::reset_upgrade_state();"}},
      {"em_inversion_state", {"eminv::reset_em_inversion_state();"}},
      {"process_control_list", {"eminv::reset_process_control_list();"}},
      {"em_result_display_state", {"eminv::reset_em_result_display_state();"}},
      {"em_run_state", {"eminv::reset_em_run_state();"}},
      {"em_flag_services", {"eminv::reset_em_flag_services();"}},
      {"em_control_cache", {"db::reset_em_control_cache();"}},
      {"processing_state", {"processing::reset_processing_state();"}},
      {"merged_second_window_centres", {"processing::reset_merged_second_window_centres();"}},
      {"view_state", {"view::reset_view_state();"}},
      {"display_state", {"display::reset_display_state();"}},
      {"node_display_state", {"display::reset_node_display_state();"}},
      {"node_deletion_in_progress", {"display::reset_node_deletion();"}},
      {"crossplot_state", {"display::reset_crossplot_state();"}},
      {"image_display_state", {"display::reset_image_display_state();"}},
      {"repeat_editor_state", {"display::reset_repeat_editor_state();"}},
      {"decay_edit_state", {"display::reset_decay_edit_state();"}},
      {"decay_command_services", {"display::decay_command_services() = {};"}},
      {"decay_fit_table", {"display::decay_fit_table().resize(0);"}},
      {"pseudosection_dot_coverage", {"display::pseudosection_dot_coverage().clear();"}},
      {"node_commands_state", {"commands::reset_node_commands_state();"}},
      {"quality_commands_state", {"commands::reset_quality_commands_state();"}},
      {"shell_switches", {"mainwin::reset_shell_switches();"}},
      {"main_window_services", {"commands::reset_main_window_services();"}},
      {"startup_environment", {"mainwin::reset_startup_environment();"}},
      {"startup_state", {"mainwin::reset_startup_state();"}},
      {"shell_state", {"commands::reset_shell_state();"}},
      {"display_interaction_state", {"mainwin::reset_display_interaction_state();"}},
      {"edit_field_table", {"commands::reset_edit_field_table();"}},
      {"coord_edit_dialog", {"mainwin::coord_edit_dialog() = {};"}},
      {"em_import_services", {"mainwin::reset_em_import_services();"}},
      {"import_menu_window", {"mainwin::reset_import_menu_window();"}},
      {"install_display_controls_binding",
       {"", "makes the main window's binding, which the window owns and ends"}},
      {"output_window_state", {"output::reset_output_window_state();"}},
      {"output_writer_hooks", {"output::reset_output_writer_hooks();"}},
      {"twod_export_state", {"output::reset_twod_export_state();"}},
      {"section_grid_hooks", {"output::reset_section_grid_hooks();"}},
      {"debug_log_state", {"kestrine::debuglog::reset_debug_log_state();"}},
      {"settings_choice", {"kestrine::settings::reset_settings_choice();"}},
      {"system_folders", {"kestrine::paths::reset_system_folders();"}},
      {"gx_state", {"kestrine::gx::reset_gx_state();"}},
      {"current_gx", {"kestrine::gx::install_gx(nullptr);"}},
      {"install_gx", {"kestrine::gx::install_gx(nullptr);"}},
      {"current_emlayer", {"kestrine::emlayer::install_emlayer(nullptr);"}},
      {"install_emlayer", {"kestrine::emlayer::install_emlayer(nullptr);"}},
      {"current_prompt", {"kestrine::prompt::install_prompt(nullptr);"}},
      {"install_prompt", {"kestrine::prompt::install_prompt(nullptr);"}},
      {"current_file_dialogs", {"kestrine::desktop::install_file_dialogs(nullptr);"}},
      {"install_file_dialogs", {"kestrine::desktop::install_file_dialogs(nullptr);"}},
      {"current_colour_chooser", {"kestrine::desktop::install_colour_chooser(nullptr);"}},
      {"install_colour_chooser", {"kestrine::desktop::install_colour_chooser(nullptr);"}},
      {"current_screen", {"kestrine::desktop::install_screen(nullptr);"}},
      {"install_screen", {"kestrine::desktop::install_screen(nullptr);"}},
      {"current_progress", {"kestrine::progress::install_progress(nullptr);"}},
      {"install_progress", {"kestrine::progress::install_progress(nullptr);"}},
  };
  return list;
}

// Namespace-scope declarations (not indented) of the two accessor shapes, by name, with
// the header that declares each.
std::map<std::string, std::string> declared_accessors() {
  // "Type& name();" — a reference to what the function keeps; const references are views.
  static const std::regex reference(R"(^(?!const\b)[A-Za-z_][\w:<>, ()*]*&\s*(\w+)\(\)\s*;)");
  // "Type install_name(Type value);" — swaps in a service or a hook, keeping it.
  static const std::regex install(R"(^(?!void\b)[A-Za-z_][\w:<>, ()*]*\s(install_\w+)\(.+\);)");
  std::map<std::string, std::string> found;
  const fs::path root = KESTRINE_SOURCE_DIR;
  for (const char* area : {"orvexdb", "platform"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / area)) {
      const fs::path& p = entry.path();
      if (p.extension() != ".h") continue;
      const std::string relative = fs::relative(p, root).generic_string();
      if (std::regex_search(relative, std::regex(R"(/(tests|gui_tests|bench|fuzz)/)"))) continue;
      std::istringstream lines(kestrine::testing::code_without_comments(p));
      for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_search(l, m, reference) || std::regex_search(l, m, install))
          found.emplace(m[1].str(), relative);
      }
    }
  }
  return found;
}

// The area whose reset covers what a header declares: its folder under orvexdb/; the
// platform's services are reset with the utilities, the lowest area, which links them.
std::string area_of(const std::string& header) {
  static const std::regex folder(R"(^orvexdb/(\w+)/)");
  std::smatch m;
  return std::regex_search(header, m, folder) ? m[1].str() : std::string("util");
}

std::string layer_reset_source(const std::string& area) {
  const fs::path p = fs::path(KESTRINE_SOURCE_DIR) / "orvexdb" / area / (area + "_layer_reset.cpp");
  return fs::exists(p) ? kestrine::testing::code_without_comments(p) : std::string();
}

TEST(ProgramStateResetCoverage, EveryStateAccessorIsResetByItsAreasReset) {
  const std::map<std::string, std::string> accessors = declared_accessors();
  ASSERT_GT(accessors.size(), 40u) << "the scan found too few accessors to be right";
  const auto& list = reset_list();
  for (const auto& [name, header] : accessors) {
    const auto it = list.find(name);
    if (it == list.end()) {
      ADD_FAILURE() << name << "() in " << header
                    << " keeps program-wide state: reset it in its area's reset ("
                    << area_of(header) << "_layer_reset.cpp) and add it to the list of this test";
      continue;
    }
    const Coverage& c = it->second;
    if (*c.reset == '\0') {
      EXPECT_STRNE(c.why, "") << name << ": say why it needs no reset";
      continue;
    }
    // In the reset of the accessor's own area, so that every test program linking the
    // area resets it, not only the whole program.
    const std::string area = area_of(header);
    EXPECT_NE(layer_reset_source(area).find(c.reset), std::string::npos)
        << name << "() in " << header << ": reset_" << area << "_layer() no longer runs "
        << c.reset;
  }
  for (const auto& [name, coverage] : list)
    EXPECT_TRUE(accessors.count(name)) << name << " is listed but no header declares it";
}

TEST(ProgramStateResetCoverage, TheProgramsResetRunsEveryAreasReset) {
  const fs::path root = fs::path(KESTRINE_SOURCE_DIR) / "orvexdb";
  const std::string program =
      kestrine::testing::code_without_comments(root / "program" / "program_state.cpp");
  int areas = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string area = entry.path().filename().string();
    if (!fs::exists(entry.path() / (area + "_layer_reset.h"))) continue;
    ++areas;
    EXPECT_NE(program.find("reset_" + area + "_layer();"), std::string::npos)
        << "reset_program_state() does not run reset_" << area << "_layer()";
  }
  EXPECT_GE(areas, 10) << "the scan found too few area resets to be right";
}

}  // namespace
