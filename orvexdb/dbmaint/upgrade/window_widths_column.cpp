#include "dbmaint/upgrade/window_widths_column.h"

#include "db/db_helpers.h"
#include "dbmaint/upgrade/upgrade_steps.h"

#include <exception>

namespace orvex::dbmaint {

namespace {
constexpr std::string_view kWindowSets = "Output Time Windows";
}

void addwidths(kestrine::dao::Database& db, int32_t& status) {
  try {
    if (!db::has_table(db, kWindowSets)) {
      status = -1;
      return;
    }
    if (!column_missing(db, kWindowSets, "Widths")) return;
    UpgradeTransaction transaction(db);
    db::execute_kept(db, "ALTER TABLE [Output Time Windows] ADD COLUMN Widths LONGBINARY");
    transaction.commit();
  } catch (const std::exception&) {
    status = -1;
  }
}

}  // namespace orvex::dbmaint
