#include "dbmaint/merge_source_copy.h"

#include "dbmaint/upgrade/structure_upgrade.h"

#include "base/temp_names.h"
#include "errors/error_report.h"

#include <exception>
#include <system_error>

namespace orvex::dbmaint {

namespace {

void copy_source_bytes(const std::filesystem::path& source, const std::filesystem::path& copy) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec))
    kestrine::dao::raise(kestrine::dao::err::FileNotFound,
                         "Could not find file '" + source.string() + "'.");
  namespace fs = std::filesystem;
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
    const auto folder =
        kestrine::base::make_unique_folder(kestrine::base::temp_folder(), "orvex-merge-");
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
