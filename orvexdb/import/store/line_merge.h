// A file's readings and a line of the survey that holds another file's readings: files
// that carry no line name (the Prosys binary files) all come in as "Line 0N", so a
// second such file would lie on top of the first. The first reading of the file for such
// a line asks for a line of its own; the answer holds for the rest of the file, and the
// file's summary names every line it shares.
#pragma once

#include "db/readings/reading_record.h"
#include "db/survey_database.h"

#include <cstdint>
#include <string>

namespace orvex::import {

// The line label offered for the readings of a file on a shared line: the file's base
// name (characters other than letters, digits, "-", "_" and "." made "_") and the label,
// kept within the 32 characters a label holds, so that the line keeps its direction
// letter.
std::string own_line_label(const std::string& file_name, const std::string& label);

// Settles the receiver line of the reading before it is stored under the owner, and
// gives the reading and the import dipoles the label chosen. `asks` is false for files
// that name their lines and for an unattended run: the reading then joins the line as
// before, and the merge is noted for the summary.
void settle_line_of_file(db::SurveyDatabase& survey, int32_t owner_id, int32_t survey_file_id,
                         bool asks, db::ReadingWithTexts& reading);

}  // namespace orvex::import
