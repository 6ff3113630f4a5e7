#include "mainwin/merge/merge_run.h"

#include "processing/stage_timing.h"

#include "dao/file/open_database_files.h"

#include <stdexcept>

namespace orvex::mainwin {

void MergeLog::create(const std::string& path) {
  // Named from the incoming file: a survey named like it stays as it is.
  if (const std::string role = kestrine::dao::open_database_file_role(path); !role.empty())
    throw std::runtime_error("The merge log " + path + " is " + role + ": it cannot be created.");
  path_ = path;
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) throw std::runtime_error("The merge log " + path + " could not be created.");
}

void MergeLog::write_line(const std::string& text) {
  if (!file_.is_open()) return;
  file_ << text << "\r\n";
  file_.flush();
  if (!file_) throw std::runtime_error("The merge log " + path_ + " could not be written.");
}

void MergeLog::start_stage(const std::string& name) {
  std::string finished, current;
  processing::update_stage_timing(0, finished, current, name);
  if (!finished.empty()) write_line(finished);
}

void MergeLog::close() {
  if (file_.is_open()) file_.close();
}

}  // namespace orvex::mainwin
