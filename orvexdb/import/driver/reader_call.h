// The one call record every reader takes: the driver fills what it opened and passes,
// the reader advances the counters and sets the status.
#pragma once

#include "import/driver/reader_choices.h"
#include "import/import_reasons.h"
#include "util/dates/instrument_date.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace orvex::import {

struct ReaderCall {
  int32_t first_index = 0;  // index of the first file of the run
  int32_t file_index = 0;   // index of this file in the run
  std::string path;
  int32_t action = 0;            // ImportAction
  int16_t first_line_only = 0;   // -1: a Geosoft database stops after its first line
  std::istream* file = nullptr;  // the open input, or null (Geosoft database)
  int32_t line_counter = 0;
  int32_t reading_counter = 0;
  // An inversion-result reader: how many of the data read matched a stored reading and
  // were stored; -1 when the reader does not tell.
  int32_t stored_counter = -1;
  // The node the readings are filed under; 0 for a scan.
  int32_t owner = 0;
  // The window's choices as the run took them when it started; the reader uses these,
  // never the window's live controls.
  ReaderChoices choices;
  int32_t status = 0;  // 0 success, negative failure
  // Records the reader could not read: the count the file announced (-1 when it gives
  // none), how many of them were lost, and the record cut short by the end of the file
  // (0 none). The import summary reports them.
  int32_t announced_records = -1;
  int32_t lost_records = 0;
  int32_t incomplete_record = 0;
  // Rows of a column file that were not stored, each named in the text pane (or counted
  // there) with why; the import summary reports them.
  int32_t refused_rows = 0;
  // The first such row's line in the pane ("Line N refused: why"), so that a file none of
  // whose rows was taken can say why.
  std::string first_refusal;
  // The readings the reader left out or stored otherwise as it read them, by reason
  // (import_reasons.h, the rows counted WhileRead): readings of another array type or
  // on-time than the one chosen, or marked bad by the operator (or set off for having neither
  // a current nor a Vp), passed over as the import window asks; readings the file marks as
  // not used, readings without positions or a station near them, left out; dates it could
  // not read, the readings keeping the import's date as their reader's rule says. The import
  // summary counts them.
  ReasonTally reasons;
  // The instrument's dates of the file, read alike (one order of day and month for the
  // file) whatever the locale; the import summary says how many were read in the order
  // assumed.
  util::FileDateOrder dates;
  // The header scan of a column file: the line it stopped at, and why it refused.
  std::string current_line;
  std::string error_text;
  // The geometry set-up each decoded reading goes through (status: 0 complete, 1 the
  // receiver dipole selection rejected it). Empty, as the driver leaves it: the set-up on
  // the import dipoles. A test hands its own to see what a reader placed.
  std::function<void(int32_t& status)> reading_geometry;
};

using ReaderFunction = std::function<void(ReaderCall&)>;

// Calls the reader; an entry point nobody has filled fails as a run-time error.
void call_reader(const ReaderFunction& reader, std::string_view name, ReaderCall& call);

}  // namespace orvex::import
