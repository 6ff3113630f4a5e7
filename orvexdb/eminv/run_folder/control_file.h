// The control file of an EMLayer run folder: the title the line label may come from,
// the iterations, the smoothness, the transmitter, receiver and pair counts (label
// lines between them) and one line per transmitter/receiver pair.
#pragma once

#include "eminv/records/em_records.h"
#include "eminv/run_folder/run_file_lines.h"
#include "eminv/run_folder/run_import_log.h"

#include <optional>
#include <string>

namespace orvex::eminv {

// Reads the control file. An empty `line_label` is taken from the title. A message
// that ends the import (a line label that cannot name the database, the file ending
// before a label line, a count below 1, a pair naming a transmitter or receiver beyond
// the counts) is reported and gives none. A file that ends elsewhere, more than four
// transmitters, receivers or pairs, or a value out of range raise RunFileError.
std::optional<EMInversionControl> read_control_file(RunFileLines& file, std::string& line_label,
                                                    RunImportLog& log);

// The pairs as stored in [Inversion Control]: "transmitter,receiver" of each pair,
// joined by ";".
std::string tx_rx_pairs_text(const EMInversionControl& control);

}  // namespace orvex::eminv
