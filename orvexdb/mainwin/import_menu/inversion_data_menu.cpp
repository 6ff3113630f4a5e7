#include "mainwin/import_menu/inversion_data_menu.h"

#include "db/readings/current_reading_dataset.h"
#include "import/driver/reader_table.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "mainwin/import_menu/import_menu_services.h"
#include "mainwin/import_menu/lookup_table_load.h"

#include "base/installed_slot.h"
#include "base/text.h"
#include "desktop/file_dialogs.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace orvex::mainwin {

const std::array<const char*, 11> kInversionDataItems = {
    "UBC 2D Observed Data",    "UBC 2D Predicted Data",    "-",
    "UBC 3D Observed Data",    "UBC 3D Predicted Data",    "-",
    "ResInv2D Inversion Data", "ResInv3D Inversion Data",  "-",
    "UBC 3D lookup table",     "ResInv 3d 3D lookup table"};

namespace {

using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;
using kestrine::prompt::message_box;

bool regular_file(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

void select_resinv_file(int32_t Index) {
  import::ImportOptions& options = import::import_options();
  options.import_file_names.assign(2, std::string());
  options.import_file_count = 1;
  std::string path;
  int32_t status = 1;
  kestrine::desktop::show_open_file_dialog(path, import::inversion_file_filter("*.inv"),
                                           "Brask Inversion Files", 0, status);
  if (status == 0) options.import_file_names[0] = path;
  options.res3d_swap_xy = 0;
  if (Index == 7 &&
      message_box("Swap X/Y coordinates?", "Are coordinates in the inv file reversed?",
                  Buttons::YesNo) == Answer::Yes)
    options.res3d_swap_xy = -1;
}

// Hands the chosen files to the import window and shows the data again when it stored
// anything.
void hand_over(int32_t Index, const ImportMenuServices& services) {
  import::ImportOptions& options = import::import_options();
  options.import_file_names.resize(2);
  const std::string first = kestrine::text::trim_white_space(options.import_file_names[0]);
  const std::string second = kestrine::text::trim_white_space(options.import_file_names[1]);
  if (first.empty() && second.empty()) {
    message_box("No data files were selected");
    return;
  }
  const std::string tested = first.empty() ? second : first;
  std::error_code error;
  const auto length = std::filesystem::file_size(tested, error);
  if (error || length <= 255) {
    message_box("The specified file does not contain any data");
    return;
  }
  options.import_swap_tx_rx = 0;
  if ((Index == 3 || Index == 4 || Index == 7) &&
      message_box("Do you want the Tx and Rx coordinates to be swapped?", {}, Buttons::YesNo) ==
          Answer::Yes)
    options.import_swap_tx_rx = -1;
  import::import_state().import_file_type = Index + 100;
  options.import_nothing_stored = -1;
  kestrine::base::installed(import_menu_window().show_import_window, "The import window")();
  if (options.import_nothing_stored != 0) return;
  int32_t status = 0;
  services.reset_database_display(status);
}

}  // namespace

void select_ubc_inversion_files(int32_t Index) {
  import::ImportOptions& options = import::import_options();
  options.import_file_names.assign(2, std::string());
  options.import_file_count = 2;
  const bool observed = Index == 0 || Index == 3;
  const char* const kinds[] = {"Resistivity/Potential ", "Chargeability/Phase "};
  const char* const companions[] = {"VP_data_import.dat", "VS_data_import.dat"};
  for (size_t k = 0; k < 2; ++k) {
    options.import_companion_files[k].clear();
    std::string path;
    int32_t status = 1;
    const std::string filter =
        import::inversion_file_filter(observed ? "*.obs" : "*.pre", kinds[k]);
    kestrine::desktop::show_open_file_dialog(
        path, filter, std::string("Specify the ") + kinds[k] + " File", 0, status);
    if (status != 0) path.clear();
    options.import_file_names[k] = path;
    if (path.empty()) continue;
    const std::string companion = kestrine::paths::folder_of_path(path) + companions[k];
    if (regular_file(companion)) options.import_companion_files[k] = companion;
  }
}

void menu_import_inversion(int32_t Index, const ImportMenuServices& services) {
  switch (Index) {
    case 0:
    case 1:
    case 3:
    case 4:
      db::close_current_reading_dataset();
      select_ubc_inversion_files(Index);
      hand_over(Index, services);
      return;
    case 6:
    case 7:
      db::close_current_reading_dataset();
      select_resinv_file(Index);
      hand_over(Index, services);
      return;
    case 9:
    case 10:
      load_lookup_table(Index);
      return;
    default:
      return;
  }
}

}  // namespace orvex::mainwin
