#include "db/schema/default_window_sets_hook.h"

#include "db/db_helpers.h"
#include "dao/layer_state.h"

#include <string>
#include <utility>

namespace orvex::db {

namespace {
DefaultWindowsLoader& loader_hook() {
  static DefaultWindowsLoader hook;
  return hook;
}
}  // namespace

DefaultWindowsLoader install_default_window_sets_loader(DefaultWindowsLoader loader) {
  return std::exchange(loader_hook(), std::move(loader));
}

const DefaultWindowsLoader& default_window_sets_loader() { return loader_hook(); }

void reset_default_window_sets_loader() { loader_hook() = nullptr; }

void add_default_window_sets(kestrine::dao::Database& database,
                             const DefaultWindowsLoader& loader) {
  const std::string sql = "SELECT * FROM [Output Time Windows]";
  kestrine::dao::Recordset windows = open_kept(database, sql);
  loader(windows);
  windows.Close();
}

}  // namespace orvex::db
