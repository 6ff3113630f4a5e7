// The source of a database merge, upgraded in a temporary copy so that the user's file
// is never changed by the merge, whether it is then accepted or refused.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <filesystem>

namespace orvex::dbmaint {

class UpgradedMergeSource {
 public:
  // Copies the source into a folder of its own under the temporary folder, opens the
  // copy and upgrades it (update_database). Status -1 when the copy cannot be made or
  // opened (the error shown) or when the upgrade refuses or fails; otherwise status is
  // left as it was and database() is the upgraded copy. is_corvel_database tells which
  // reader the merge needs.
  UpgradedMergeSource(const std::filesystem::path& source, int32_t& status);
  // Closes the copy and removes it with its folder.
  ~UpgradedMergeSource();
  UpgradedMergeSource(const UpgradedMergeSource&) = delete;
  UpgradedMergeSource& operator=(const UpgradedMergeSource&) = delete;

  kestrine::dao::Database& database() { return database_; }
  const std::filesystem::path& copy_path() const { return copy_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path copy_;
  kestrine::dao::Database database_;
};

}  // namespace orvex::dbmaint
