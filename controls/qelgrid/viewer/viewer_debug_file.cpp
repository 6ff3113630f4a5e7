#include "qelgrid/viewer/viewer_debug_file.h"

#include "debuglog/debug_log.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <string>

namespace qelgrid::viewer {

namespace fs = std::filesystem;

void log_debug_message(int32_t iact, std::string_view msgstr, std::string_view control_name) {
  const fs::path folder = fs::current_path();
  const std::string path = (folder / viewer_debug_file_name).string();
  if (iact == -1) {
    kestrine::prompt::message_box("Debug file: " + folder.string());
    kestrine::debuglog::write_debug_file_line(
        path, true,
        "Debug for " + std::string(control_name) +
            " started at : " + kestrine::debuglog::general_date_now());
    return;
  }
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  kestrine::debuglog::write_debug_file_line(path, false, msgstr);
}

}  // namespace qelgrid::viewer
