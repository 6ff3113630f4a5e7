// The default window sets a new database receives. The sets and their files belong to
// the processing area above this layer, so the program installs the loader at start-up
// and the table creation calls it through this hook.
#pragma once

#include "dao/dao.h"

#include <functional>

namespace orvex::db {

// Fills a newly made [Output Time Windows] with the default window sets, through the
// dynaset it is given; called inside that table's transaction. Failures pass to the
// caller.
using DefaultWindowsLoader = std::function<void(kestrine::dao::Recordset&)>;

// Installs the loader and returns the one it replaces.
DefaultWindowsLoader install_default_window_sets_loader(DefaultWindowsLoader loader);
// The installed loader; empty while none is installed.
const DefaultWindowsLoader& default_window_sets_loader();
void reset_default_window_sets_loader();

// Runs `loader` on a dynaset over the database's [Output Time Windows], then closes it.
void add_default_window_sets(kestrine::dao::Database& database, const DefaultWindowsLoader& loader);

}  // namespace orvex::db
