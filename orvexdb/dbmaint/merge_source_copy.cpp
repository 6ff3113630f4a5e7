#include "dbmaint/merge_source_copy.h"

#include "db/survey_database.h"
#include "dbmaint/upgrade/structure_upgrade.h"

#include "base/temp_names.h"
#include "errors/error_report.h"
#include "paths/path_names.h"

#include <exception>
#include <string>
#include <string_view>
#include <system_error>

namespace orvex::dbmaint {

namespace {

constexpr std::string_view kCopyPrefix = "orvex-merge-";

void copy_source_bytes(const std::filesystem::path& source, const std::filesystem::path& copy) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec))
    kestrine::dao::raise(kestrine::dao::err::FileNotFound,
                         "Could not find file '" + source.string() + "'.");
  namespace fs = std::filesystem;
  // The open survey itself is copied by the engine: a copy of its bytes would open and
  // close the file under the engine, whose locks on it go with any close in this process.
  const db::SurveyDatabase& survey = db::survey_database();
  if (survey.open && kestrine::paths::same_file_path(source, survey.path)) {
    kestrine::dao::Database::CompactDatabase(source, copy);
    return;
  }
  fs::copy_file(source, copy);
  fs::path log = source;
  log += "-wal";
  if (fs::is_regular_file(log, ec)) {
    fs::path copied_log = copy;
    copied_log += "-wal";
    fs::copy_file(log, copied_log);
  }
  // A source the user may only read gives a copy the upgrade may still change.
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace

UpgradedMergeSource::UpgradedMergeSource(const std::filesystem::path& source, int32_t& status) {
  try {
    // Copies of merges that were killed before they could remove them go first.
    const std::filesystem::path temp = kestrine::base::temp_folder();
    kestrine::base::remove_leftovers(temp, kCopyPrefix, "");
    const auto folder = kestrine::base::make_unique_folder(
        temp, std::string(kCopyPrefix) + kestrine::base::maker_tag());
    if (!folder)
      kestrine::dao::raise(kestrine::dao::err::FileNotFound,
                           "No temporary folder could be made for the copy of " + source.string());
    folder_ = *folder;
    copy_ = folder_ / source.filename();
    // The engine rewrites the header of any file it opens, even to read it: the source is
    // copied as bytes (with its write-ahead log, which may hold committed rows) and only
    // the copy is ever opened, so the user's file keeps every byte and its time stamp.
    copy_source_bytes(source, copy_);
    database_ = kestrine::dao::Database::Open(copy_);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while updating the database: ", error);
    status = -1;
    return;
  }
  update_database(database_, status);
}

UpgradedMergeSource::~UpgradedMergeSource() {
  try {
    if (database_.IsOpen()) database_.Close();
  } catch (...) {
    // A destructor must not throw; the copy is removed below all the same.
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

}  // namespace orvex::dbmaint
