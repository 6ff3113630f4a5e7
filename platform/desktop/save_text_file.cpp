#include "desktop/save_text_file.h"

#include "base/replace_file.h"
#include "desktop/file_dialogs.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <system_error>

namespace kestrine::desktop {

std::string save_text_file(FileDialogRequest request, std::string_view bytes) {
  request.save = true;
  request.confirm_overwrite = false;
  const auto chosen = current_file_dialogs().run(request);
  if (!chosen || chosen->empty() || chosen->front().empty()) return {};
  const std::string path = paths::with_default_extension(chosen->front(), request.default_suffix);
  if (refused_open_database_file(path)) return {};

  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      !prompt::ask_yes_no("That file already exists. Overwrite it?"))
    return {};
  if (!base::replace_file_contents(path, bytes)) {
    prompt::message_box("Could not write the file " + path, {}, prompt::Buttons::Ok,
                        prompt::Icon::Exclamation);
    return {};
  }
  return path;
}

}  // namespace kestrine::desktop
