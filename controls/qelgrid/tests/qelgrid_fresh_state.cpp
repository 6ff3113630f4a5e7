// Each test of the grid viewer starts with empty EPSG tables, unbuilt MapInfo lists, no
// viewer-wide settings or folders, and the silent prompt and dialog defaults.
#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/projections/projection_lists.h"
#include "qelgrid/runtime/viewer_event_pump.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "desktop/desktop.h"
#include "paths/system_folders.h"
#include "support/fresh_state.h"
#include "prompt/prompt.h"

namespace {
const bool kQelgridResetHook = kestrine::testing::add_reset_hook([] {
  qelgrid::projections::reset_epsg_definitions();
  qelgrid::projections::reset_mapinfo_lists();
  qelgrid::projections::reset_mapinfo_projection_list();
  qelgrid::projections::reset_projection_lists();
  qelgrid::projections::reset_projection_dialog_state();
  qelgrid::runtime::reset_viewer_event_pump();
  qelgrid::viewer::reset_viewer_wide_settings();
  kestrine::paths::reset_system_folders();
  kestrine::prompt::install_prompt(nullptr);
  kestrine::desktop::install_file_dialogs(nullptr);
});
}  // namespace
