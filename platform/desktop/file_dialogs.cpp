#include "desktop/file_dialogs.h"

#include "dao/file/open_database_files.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

namespace kestrine::desktop {

using namespace kestrine::paths;
using namespace kestrine::text;

void show_open_file_dialog(std::string& path, std::string_view filter_list, std::string_view title,
                           int16_t multiple, int32_t& filter_index_status) {
  const auto request =
      open_dialog_request(path, filter_list, title, multiple != 0, filter_index_status);
  const auto chosen = current_file_dialogs().run(request);
  if (!chosen || chosen->empty()) {
    filter_index_status = -1;
    return;
  }
  if (chosen->size() == 1) {
    path = trim((*chosen)[0]);
  } else {
    std::string folder = folder_of_path((*chosen)[0]);
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    path = folder;
    for (const auto& f : *chosen) path += '\0' + file_name_of_path(f);
  }
  filter_index_status = 0;
}

void show_save_file_dialog(std::string& path, std::string_view default_extension,
                           std::string_view filter_list, std::string_view title,
                           int32_t& filter_index_status) {
  const auto request =
      save_dialog_request(path, filter_list, title, filter_index_status, default_extension);
  const auto chosen = current_file_dialogs().run(request);
  if (!chosen || chosen->empty()) {
    filter_index_status = -1;
    return;
  }
  // The windowed dialog has added it already (and asked about that name); a dialog
  // that did not gets it here.
  const std::string named =
      kestrine::paths::with_default_extension(trim((*chosen)[0]), request.default_suffix);
  if (refused_open_database_file(named)) {
    filter_index_status = -1;
    return;
  }
  path = named;
  filter_index_status = 0;
}

bool refused_open_database_file(const std::string& path) {
  const std::string role = dao::open_database_file_role(path);
  if (role.empty()) return false;
  prompt::message_box("The file " + path + " is " + role + ": choose another name", {},
                      prompt::Buttons::Ok, prompt::Icon::Exclamation);
  return true;
}

}  // namespace kestrine::desktop
