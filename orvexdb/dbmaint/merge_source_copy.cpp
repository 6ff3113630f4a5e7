#include "dbmaint/merge_source_copy.h"

#include "dbmaint/upgrade/structure_upgrade.h"

#include "base/temp_names.h"
#include "errors/error_report.h"

#include <exception>
#include <system_error>

namespace orvex::dbmaint {

UpgradedMergeSource::UpgradedMergeSource(const std::filesystem::path& source, int32_t& status) {
  try {
    const auto folder =
        kestrine::base::make_unique_folder(kestrine::base::temp_folder(), "orvex-merge-");
    if (!folder)
      kestrine::dao::raise(kestrine::dao::err::FileNotFound,
                           "No temporary folder could be made for the copy of " + source.string());
    folder_ = *folder;
    copy_ = folder_ / source.filename();
    kestrine::dao::Database::CompactDatabase(source, copy_);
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
