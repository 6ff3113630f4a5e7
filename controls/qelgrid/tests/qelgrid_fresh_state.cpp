// Each test of the grid viewer starts with empty EPSG tables, no viewer-wide settings or
// folders, and the silent prompt and dialog defaults.
#include "qelgrid/projections/epsg_definition_tables.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "desktop/desktop.h"
#include "paths/system_folders.h"
#include "support/fresh_state.h"
#include "prompt/prompt.h"

namespace {
const bool kQelgridResetHook = kestrine::testing::add_reset_hook([] {
  qelgrid::projections::reset_epsg_definitions();
  qelgrid::viewer::reset_viewer_wide_settings();
  kestrine::paths::reset_system_folders();
  kestrine::prompt::install_prompt(nullptr);
  kestrine::desktop::install_file_dialogs(nullptr);
});
}  // namespace
