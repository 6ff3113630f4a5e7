#include "db/default_window_sets_hook.h"

#include <utility>

namespace orvex::db {

namespace {
DefaultWindowSetsLoader& loader_hook() {
  static DefaultWindowSetsLoader hook;
  return hook;
}
}  // namespace

DefaultWindowSetsLoader install_default_window_sets_loader(DefaultWindowSetsLoader loader) {
  return std::exchange(loader_hook(), std::move(loader));
}

void add_default_window_sets(kestrine::dao::Database& database) {
  if (loader_hook()) loader_hook()(database);
}

void reset_default_window_sets_loader() { loader_hook() = nullptr; }

}  // namespace orvex::db
