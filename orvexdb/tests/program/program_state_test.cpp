// One reset brings every program-wide state object back to its fresh state.
#include "../support/settings_test_support.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "dao/layer_state.h"
#include "db/readings/current_reading_dataset.h"
#include "db/schema/default_window_sets_hook.h"
#include "db/readings/reading_records_state.h"
#include "db/survey_database.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "desktop/desktop.h"
#include "display/decay/decay_edit_state.h"
#include "db/em_control_cache.h"
#include "eminv/em_inversion_state.h"
#include "export/output_window_state.h"
#include "geometry/geometry_state.h"
#include "gx/gx_api.h"
#include "mainwin/panels/repeat_coordinate_edit.h"
#include "processing/processing_state.h"
#include "program/program_state.h"
#include "prompt/scripted_prompt.h"
#include "settings/registry.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/program_preferences.h"
#include "util/runtime/program_folders.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvex::util::testing {
namespace {

using ProgramState = SettingsTest;

class WideScreen : public kestrine::desktop::Screen {
 public:
  kestrine::desktop::ScreenInfo info() override {
    kestrine::desktop::ScreenInfo i;
    i.width = 4000;
    return i;
  }
};

class RedChooser : public kestrine::desktop::ColourChooser {
 public:
  std::optional<uint32_t> choose(uint32_t, kestrine::desktop::CustomColours&) override {
    return 0x0000FFu;
  }
};

class OneFile : public kestrine::desktop::FileDialogs {
 public:
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest&) override {
    return std::vector<std::string>{"/x"};
  }
};

TEST_F(ProgramState, ResetBringsEveryStateObjectBack) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> fresh;
  };
  const std::string db_path = path("survey.mdb");
  const std::vector<Case> cases = {
      {"util state (folders, library, screen)",
       [] {
         system_folders().program_folder = "/somewhere/";
         util_state().screen_metrics.screen_width = 99;
       },
       [] {
         return system_folders().program_folder.empty() &&
                util_state().screen_metrics.screen_width == 0;
       }},
      {"debug log with its timers",
       [] {
         auto& s = kestrine::debuglog::debug_log_state();
         s.debug_level = 2;
         s.trace_depth = 3;
         s.timers[4].total = 17;
       },
       [] {
         const auto& s = kestrine::debuglog::debug_log_state();
         return s.debug_level == 0 && s.trace_depth == 0 && s.timers[4].total == 0;
       }},
      {"settings store choice", [] { kestrine::settings::settings_choice().settings_use_vba = 1; },
       [] { return kestrine::settings::settings_choice().settings_use_vba == 0; }},
      {"settings registry (open keys)",
       [] {
         kestrine::settings::HKey key = 0;
         kestrine::settings::reg_create_key(kestrine::settings::HKEY_CURRENT_USER, "Software\\T",
                                            kestrine::settings::KEY_ALL_ACCESS, key);
       },
       [] { return kestrine::settings::open_key_count() == 0; }},
      {"survey database",
       [&] {
         auto& s = db::survey_database();
         s.database = kestrine::dao::Database::Create(db_path);
         s.open = true;
         s.table_count = 2;
       },
       [] {
         const auto& s = db::survey_database();
         return !s.open && !s.database.IsOpen() && s.table_count == 0;
       }},
      {"reading records",
       [] {
         db::current_reading().Mx = 4;
         db::transfer_reading().Component = "Ex";
       },
       [] { return db::current_reading().Mx == 0 && db::transfer_reading().Component.empty(); }},
      {"survey transform", [] { geometry::geometry_state().survey_transform.rotation = 30; },
       [] { return geometry::geometry_state().survey_transform == geometry::PointTransform{}; }},
      {"database layer", [] { kestrine::dao::layer_state().current_sql = "SELECT 1"; },
       [] { return kestrine::dao::layer_state().current_sql.empty(); }},
      {"GX state", [] { kestrine::gx::gx_state().gx_session = 5; },
       [] { return kestrine::gx::gx_state().gx_session == 0; }},
      {"prompt",
       [] {
         auto p = std::make_shared<kestrine::prompt::ScriptedPrompt>();
         p->queue_answer(kestrine::prompt::Answer::No);
         kestrine::prompt::install_prompt(p);
       },
       [] {
         // The fresh prompt answers nothing of its own: the first button.
         return kestrine::prompt::message_box("?", "", kestrine::prompt::Buttons::YesNo) ==
                kestrine::prompt::Answer::Yes;
       }},
      {"desktop",
       [] {
         kestrine::desktop::install_screen(std::make_shared<WideScreen>());
         kestrine::desktop::install_file_dialogs(std::make_shared<OneFile>());
         kestrine::desktop::install_colour_chooser(std::make_shared<RedChooser>());
       },
       [] {
         kestrine::desktop::CustomColours custom{};
         return kestrine::desktop::current_screen().info().width == 1024 &&
                !kestrine::desktop::current_file_dialogs().run({}) &&
                !kestrine::desktop::current_colour_chooser().choose(0, custom);
       }},
      {"decay edits and the coordinate-edit dialog",
       [] {
         display::decay_edit_state().decay_drag_active = true;
         display::decay_edit_state().Text_edit_decay_mx.text = "12";
         mainwin::coord_edit_dialog() = [] {};
       },
       [] {
         const auto& s = display::decay_edit_state();
         return !s.decay_drag_active && s.Text_edit_decay_mx.text.empty() &&
                s.Timer_decay_edit != nullptr && !mainwin::coord_edit_dialog();
       }},
      {"working copy, grid counts, elevation look-up, inversion name",
       [] {
         db::current_reading_dataset().node_id = 4;
         dbmaint::topo_grid_list().stored_count = 2;
         geometry::geometry_state().elevation.point_count = 8;
         eminv::em_inversion_state().control.ControlName = "c";
         db::remember_em_control("a.mdb", 2);
       },
       [] {
         return db::current_reading_dataset().node_id == 0 &&
                dbmaint::topo_grid_list().stored_count == 0 &&
                geometry::geometry_state().elevation.point_count == 0 &&
                eminv::em_inversion_state().control.ControlName.empty() &&
                !db::em_control_cache().loaded;
       }},
      {"processing (window set, decay engine, stage timing)",
       [] {
         auto& s = processing::processing_state();
         s.current_window_set.NumWindows = 5;
         s.em_amplitude = 2;
         s.current_stage_name = "Stage ";
       },
       [] {
         const auto& s = processing::processing_state();
         return s.current_window_set.NumWindows == 0 && s.em_amplitude == 0 &&
                s.current_stage_name.empty();
       }},
      {"program preferences", [] { program_preferences().DecouplingMethod = 2; },
       [] { return program_preferences().DecouplingMethod == 0; }},
      {"error definitions",
       [] { output::output_window_state().error_definitions.ip_distance_radius = 3; },
       [] { return output::output_window_state().error_definitions.ip_distance_radius == 0; }},
      {"shell services and the edit field table",
       [] {
         commands::shell_services().show_program_defaults = [] {};
         commands::shell_state().view_table_name = "Audit Table";
         commands::edit_field_table().edit_field_count = 3;
       },
       [] {
         return !commands::shell_services().show_program_defaults &&
                commands::shell_state().view_table_name.empty() &&
                commands::edit_field_table().edit_field_count == 0;
       }},
      {"event pump and window-set loader",
       [] {
         install_event_pump([] {});
         db::install_default_window_sets_loader([](kestrine::dao::Recordset&) {});
       },
       [] {
         // Looking puts back what was there.
         auto pump = install_event_pump(nullptr);
         auto loader = db::install_default_window_sets_loader(nullptr);
         const bool empty = !pump && !loader;
         install_event_pump(pump);
         db::install_default_window_sets_loader(loader);
         return empty;
       }},
  };
  for (const auto& c : cases) {
    orvex::reset_program_state();
    ASSERT_TRUE(c.fresh()) << c.what << ": not fresh to begin with";
    c.change();
    EXPECT_FALSE(c.fresh()) << c.what << ": the change did not show";
    orvex::reset_program_state();
    EXPECT_TRUE(c.fresh()) << c.what;
  }
}

}  // namespace
}  // namespace orvex::util::testing
