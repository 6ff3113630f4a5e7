// The Zonge GDP raw dump and AVG file readers of the import driver.
#pragma once

#include "import/driver/reader_record.h"

namespace orvex::import {

// GDP-16/GDP-32 raw dumps: numbered blocks, one reading per receiver channel.
void read_zonge_file(ReaderCall& call);
// AVG files of frequency-domain readings: one reading per run of lines at one place.
void read_zonge_avg_file(ReaderCall& call);

}  // namespace orvex::import
