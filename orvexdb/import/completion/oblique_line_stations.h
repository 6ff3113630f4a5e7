// Stations along an oblique line: during the scan the electrode positions of each
// reading are collected (and, for VULCAN files, the sweeps tallied); during the import
// each reading's stations are measured along the line the scan found.
#pragma once

#include "import/completion/reading_geometry.h"

namespace orvex::import {

// Does nothing unless a scan is pending or the import window asked for oblique lines.
// A VULCAN file with more sweeps than the scan holds throws std::runtime_error.
void place_oblique_stations(const ReadingPlaces& p);

}  // namespace orvex::import
