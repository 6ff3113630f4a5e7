#include "debuglog/debug_log.h"

#include "debuglog/debug_log_state.h"
#include "prompt/prompt.h"
#include "text/code_page.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrine::debuglog {

namespace {

[[noreturn]] void fail(int err, const std::string& what, const std::string& path) {
  throw std::system_error(err, std::generic_category(), what + " " + path);
}

}  // namespace

void write_debug_file_line(const std::string& path, bool restart, std::string_view line) {
  const char* open_mode = restart ? "wb" : "ab";
  std::FILE* f = std::fopen(path.c_str(), open_mode);
  if (!f) fail(errno, "cannot open the debug log", path);
  const std::string bytes = text::cp1252_from_utf8(line) + "\r\n";
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int write_err = errno;
  if (std::fclose(f) != 0 || !written)
    fail(written ? errno : write_err, "cannot write the debug log", path);
}

namespace {

// The locale's general date: short date and long time of day.
std::string general_date_text(const QDateTime& when) {
  const QLocale locale;
  QString time_format = locale.timeFormat(QLocale::LongFormat);
  time_format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
  return (locale.toString(when.date(), QLocale::ShortFormat) + " " +
          locale.toString(when.time(), time_format.trimmed()))
      .toStdString();
}

}  // namespace

std::string general_date_now() { return general_date_text(QDateTime::currentDateTime()); }

std::string executable_name() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.stem().string();
}

std::string default_debug_log_path() {
  std::string folder = fs::current_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "orvexdb.debug";
}

void write_debug_log(int32_t mode, std::string_view text) {
  DebugLogState& s = debug_log_state();
  if (s.debug_level <= 0) return;
  const std::string& path = s.debug_log_path;

  if (mode == -1) {
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::remove(path, ec))
      fail(ec.value(), "cannot delete the debug log", path);
    s.debug_entry_count = 0;
    write_debug_file_line(path, true,
                          "Debug for " + executable_name() + " started at : " + general_date_now());
    return;
  }

  if (s.debug_entry_count == std::numeric_limits<int32_t>::max())
    throw std::overflow_error("debug log entry count overflow");
  ++s.debug_entry_count;
  const std::string entry = std::to_string(s.debug_entry_count) + " : " + std::string(text);
  write_debug_file_line(path, false, entry);
  if (s.debug_entry_count == 1) kestrine::prompt::message_box("Debug started: " + path);
  if (s.debug_level >= 2) kestrine::prompt::message_box(entry);
}

void trace_start(std::string_view procedure) {
  DebugLogState& s = debug_log_state();
  ++s.trace_depth;
  if (s.debug_level <= 0) return;
  try {
    write_debug_log(1, std::string(std::size_t(std::max(s.trace_depth, 0)), '.') + "start " +
                           std::string(procedure));
  } catch (...) {
    --s.trace_depth;
    throw;
  }
}

void trace_exit(std::string_view procedure, std::string_view totals) {
  DebugLogState& s = debug_log_state();
  const int32_t depth = s.trace_depth--;
  if (s.debug_level > 0)
    write_debug_log(1, std::string(std::size_t(std::max(depth, 0)), '.') + "exit " +
                           std::string(procedure) + " " + std::string(totals));
}

TraceScope::TraceScope(std::string_view procedure) : procedure_(procedure) {
  trace_start(procedure_);
}

TraceScope::~TraceScope() {
  try {
    trace_exit(procedure_, totals_);
  } catch (...) {
    // The depth is lowered already; only the line is lost.
  }
}

}  // namespace kestrine::debuglog
