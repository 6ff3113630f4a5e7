// The default window sets a new database receives. The sets and their files belong to
// the processing area above this layer, so the program installs the loader at start-up
// and the table creation calls it through this hook.
#pragma once

#include "dao/dao.h"

#include <functional>

namespace orvex::db {

using DefaultWindowSetsLoader = std::function<void(kestrine::dao::Database&)>;

// Installs the loader and returns the one it replaces.
DefaultWindowSetsLoader install_default_window_sets_loader(DefaultWindowSetsLoader loader);
// Fills the new [Output Time Windows] table of the database; nothing while no loader is
// installed. Failures pass to the caller.
void add_default_window_sets(kestrine::dao::Database& database);
void reset_default_window_sets_loader();

}  // namespace orvex::db
