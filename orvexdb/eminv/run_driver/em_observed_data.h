// The forward modes that turn a station's modelled values into its observed data: each
// pair's reading gets the modelled decay (the unedited values kept), with an audit row,
// and the displayed copy of the station follows.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace orvex::eminv {

// Finds pair p's reading of the station; empty when there is none.
using PairReadingLookup = std::function<std::optional<kestrine::dao::Recordset>(int32_t pair)>;

// Writes the station data's modelled values (element 6) into each pair's reading as
// its times, widths and working values; with copy_to_observed also makes element 5 of
// every channel equal to element 6. s is the station's plot-point index (0: not on
// display), whose displayed reading and profile values are updated as well.
void write_modelled_readings(const PairReadingLookup& reading_of, bool copy_to_observed, int32_t s);

}  // namespace orvex::eminv
