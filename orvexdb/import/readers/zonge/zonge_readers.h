// The Zonge GDP raw dump and AVG file readers of the import driver.
#pragma once

#include "import/driver/import_readers.h"

namespace orvex::import {

// GDP-16/GDP-32 raw dumps: numbered blocks, one reading per receiver channel.
void read_zonge_file(ReaderCall& call);
// AVG files of frequency-domain readings: one reading per run of lines at one place.
void read_zonge_avg_file(ReaderCall& call);

// Puts both readers into the driver's reader table.
void install_zonge_readers();

}  // namespace orvex::import
