// Linking the stored decays of an older file to stored window sets: each decay's window
// set is rebuilt from the times and widths it holds and matched against
// [Output Time Windows], with the user naming the sets that are new.
#pragma once

#include "dao/dao.h"

namespace orvex::dbmaint {

// Walks every reading that is not a time series and has windows, and sets its
// TimeWindows to the ID of the matching set. Each distinct set is matched once: a set
// the user declined to name, or whose centres do not rise, is not asked about again,
// and the readings left unlinked (-1) are reported in one message at the end. The
// matching's own status stays here; database errors pass to the caller.
void relink_window_sets(kestrine::dao::Database& db);

}  // namespace orvex::dbmaint
