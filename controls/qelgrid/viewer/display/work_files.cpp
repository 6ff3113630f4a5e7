#include "qelgrid/viewer/display/work_files.h"

#include "debuglog/ignore_failure.h"

#include <filesystem>
#include <system_error>

namespace qelgrid::viewer {

void delete_work_file(std::string& name) {
  if (name.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(name, ec) && !std::filesystem::remove(name, ec) && ec)
    kestrine::debuglog::note_ignored_failure("a work file left behind is only disk space",
                                             name + ": " + ec.message());
  name.clear();
}

}  // namespace qelgrid::viewer
