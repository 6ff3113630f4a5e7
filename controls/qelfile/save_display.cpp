#include "qelfile/save_display.h"

#include "desktop/desktop.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <fstream>

namespace qel {

bool write_display_lines(const std::string& path, const std::vector<std::string>& lines) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << "\r\n";
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

std::string save_display(const FileViewModel& model) {
  kestrine::desktop::FileDialogRequest request;
  request.save = true;
  request.title = "Specify the name of file to output";
  request.filters = {{"Text Files (*.txt)", "*.txt"}, {"All files (*.*)", "*.*"}};
  request.default_suffix = "txt";
  // The question about an existing file is asked below, the same way on every desktop.
  request.confirm_overwrite = false;
  const auto chosen = kestrine::desktop::current_file_dialogs().run(request);
  if (!chosen || chosen->empty() || chosen->front().empty()) return {};
  std::string path = chosen->front();
  if (kestrine::paths::file_extension(path).empty()) path += ".txt";

  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      !kestrine::prompt::ask_yes_no("That file already exists. Overwrite it?"))
    return {};
  if (!write_display_lines(path, model.save_lines())) {
    kestrine::prompt::message_box("Could not write the file " + path, {},
                                  kestrine::prompt::Buttons::Ok,
                                  kestrine::prompt::Icon::Exclamation);
    return {};
  }
  return path;
}

}  // namespace qel
