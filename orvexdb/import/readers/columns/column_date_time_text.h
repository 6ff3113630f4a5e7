// The leading date and time of a VULCAN data line, rewritten into the three columns the
// header names for them: the date, the time of day and the UNIX time.
#pragma once

#include <string>

namespace orvex::import {

// "2021 03 14 12 34 56.78 rest" becomes "14/03/2021 12:34:56 1615725296.78 rest": year,
// month, day, hour, minute and seconds (the digits after a "." count hundredths), then
// at least one more value. A shorter text or a part that is not a number throws
// std::invalid_argument; a date beyond 32-bit UNIX seconds std::overflow_error.
void convert_date_time_text(std::string& text);

}  // namespace orvex::import
