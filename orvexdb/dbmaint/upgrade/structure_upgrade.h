// Bringing a survey database that an earlier version of the program wrote to the
// current structure, in place: the database-open command runs it on the file it has
// just opened, and the merge on its copy of the source (merge_source_copy.h).
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::dbmaint {

// Recognises an older-format file (a [Survey Header] with CorvelVersion): sets
// is_corvel_database and the stage 10001 and changes nothing. Otherwise refuses, before
// changing anything, a file that lacks one of the four required tables ("This database
// does not have the required form", status -1, the database closed); then adds the
// columns the tables lack, each step in its own transaction, widens the decays of files
// below version "1.02" and writes the version rows. Any error is shown as "An error
// occurred while updating the database: " with its description, sets status -1 and
// leaves the failing step undone; the database stays open. On success status is left as
// the caller set it. plot_points_need_update tells whether plot points must be
// recomputed; the survey record's stage tells how far the upgrade came.
// `once_checked`, when given, runs once the file has passed the checks, before any step
// changes it: the open writes back there a working copy an earlier run left, so that the
// steps reach its rows too. An error it raises is reported as a step's.
void update_database(kestrine::dao::Database& database, int32_t& status,
                     const std::function<void()>& once_checked = {});

// The Jet date literal "#dd-mmm-yyyy#" of a day number, with English month names that
// the database layer reads whatever the locale.
std::string jet_date_literal(double day_number);

}  // namespace orvex::dbmaint
