#include "qeledit/report_file.h"

#include "desktop/file_requests.h"
#include "desktop/save_text_file.h"
#include "paths/path_names.h"

#include <filesystem>
#include <system_error>

namespace qel {

namespace {

// The report is plain text, so it is offered and written as such.
constexpr const char* kReportFilter = "Text Files (*.txt)|*.txt|All files (*.*)|*.*";
constexpr const char* kReportTitle = "Select File in which to save report";

// Puts the process back in the folder it was in, on every way out.
class CurrentFolderKeeper {
 public:
  CurrentFolderKeeper() {
    std::error_code ec;
    folder_ = std::filesystem::current_path(ec);
  }
  ~CurrentFolderKeeper() {
    if (!folder_.empty()) kestrine::paths::change_to_folder(folder_.string());
  }
  CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
  CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace

std::string report_file_bytes(const QString& report) {
  QString text = report;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\n', QStringLiteral("\r\n"));
  return (text + QStringLiteral("\r\n")).toStdString();
}

std::string save_report(const QString& report) {
  const CurrentFolderKeeper keeper;
  return kestrine::desktop::save_text_file(
      kestrine::desktop::save_dialog_request("", kReportFilter, kReportTitle, 1, "txt"),
      report_file_bytes(report));
}

}  // namespace qel
