#include "mainwin/shell/about_box.h"

#include <QProcess>
#include <QString>
#include <cstring>
#include <filesystem>

#include "base/text.h"
#include "prompt/prompt.h"
#include "mainwin/diagnostics/file_environment.h"
#include "util/runtime/program_version.h"

namespace orvex::mainwin {

namespace ks = kestrine::settings;

namespace {
constexpr std::uint32_t kRegDword = 4;
}

std::string about_version_line() {
  const auto& v = util::program_version;
  return "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
         std::to_string(v.revision);
}

std::string about_find_file(std::string_view file_name) {
  const std::string name(kestrine::base::trim_blanks(file_name));
  if (name.empty()) return {};
  std::string found;
  const auto n = library_find_file_in_path(name, found);
  if (!n) {
    kestrine::prompt::message_box(
        "An error occurred while locating the file: the numerical library is not loaded");
    return {};
  }
  if (*n <= 0) return {};
  return std::string(kestrine::base::trim_blanks(found));
}

std::int32_t GetKeyValue(ks::HKey root, std::string_view key_path, std::string_view value_name,
                         std::string& value) {
  ks::HKey key = 0;
  if (ks::reg_open_key(root, key_path, ks::KEY_QUERY_VALUE, key) != ks::ERROR_SUCCESS &&
      ks::reg_open_key(root, "\\" + std::string(key_path), ks::KEY_QUERY_VALUE, key) !=
          ks::ERROR_SUCCESS) {
    value.clear();
    return 0;
  }
  std::uint32_t type = 0;
  std::uint32_t size = 1024;
  std::string buffer;
  if (ks::reg_query_value(key, value_name, &type, &buffer, size) != ks::ERROR_SUCCESS) {
    ks::reg_close_key(key);
    value.clear();
    return 0;
  }
  std::string data = buffer.substr(0, size);
  if (!data.empty() && data.back() == '\0') data.pop_back();
  if (type == ks::REG_SZ || type == ks::REG_EXPAND_SZ) {
    value = data;
  } else if (type == kRegDword && data.size() >= 4) {
    std::int32_t number = 0;
    for (int i = 3; i >= 0; --i)
      number = static_cast<std::int32_t>((static_cast<std::uint32_t>(number) << 8) |
                                         static_cast<unsigned char>(data[static_cast<size_t>(i)]));
    value = std::to_string(number);
  }
  ks::reg_close_key(key);
  return -1;
}

ProgramStarter detached_program_starter() {
  return [](const std::string& program) {
    return QProcess::startDetached(QString::fromStdString(program), {});
  };
}

void StartSysInfo(const ProgramStarter& start) {
  bool started = false;
  try {
    std::string path;
    if (GetKeyValue(ks::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                    path)) {
      started = start(path);
    } else if (GetKeyValue(ks::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location",
                           "MSINFO", path)) {
      const std::string program = (std::filesystem::path(path) / "MSINFO32.EXE").string();
      std::error_code ec;
      if (std::filesystem::is_regular_file(program, ec)) started = start(program);
    }
  } catch (...) {
    started = false;
  }
  if (!started) kestrine::prompt::message_box("System Information Is Unavailable At This Time");
}

}  // namespace orvex::mainwin
