// The exchange-format export (`output_geosoft`): the one writer of the Geosoft/AMIRA,
// Zonge, GPX, ELREC binary, ASEG GDF, E3D CSEM and ASEG ESF formats, and of TEM and RIP
// readings under them. It walks the lines (one, or all into one file, or each into a
// folder of its own), selects and finishes each line's readings, names and opens its
// files, has the format's writer write them, writes the topography and station files
// and, for line folders, the IP batch definition file, and ends with one message.
#pragma once

#include "export/exchange/exchange_formats.h"
#include "export/output_writer.h"

namespace orvex::output {

// The run for the request's line entry with the writers of this build. A failure
// during the run is reported as "An error occurred while exporting the data at stage N: "
// and its description; the files finished before it stay, the one being written is
// removed, and no batch definition file is written.
OutputStatus output_geosoft(const OutputRequest& request);

// The same run with the writers of the table. A Geosoft/AMIRA run adds its progress
// log to `progress_log` when one is given, each entry after a CR.
OutputStatus run_exchange_export(const OutputRequest& request, const ExchangeWriterTable& table,
                                 std::string* progress_log = nullptr);

}  // namespace orvex::output
