// The values every reading of a Scintrex or Geoterrex file starts from, set at the start
// of each file: time-domain readings, the Mx window of the import window, no set-up
// value, line or on-time of an earlier file.
#pragma once

namespace orvex::import {

void start_time_domain_dump_file();

}  // namespace orvex::import
