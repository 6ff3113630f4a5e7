// Placing the downhole electrodes along their holes and writing their depth, electrode
// number and map position into the readings that use them.
#pragma once

#include <string>

namespace orvex::dbmaint {

// Sets every Null electrode ID of the readings to 0. Then, when the collar and electrode
// recordsets are open, places each row of [Drillhole Electrodes] from its hole's collar
// (MapX, MapY, RL, Azimuth, Dip) at its distance |Depth| along the hole, fills X, Y and Z
// of rows that lack any of them, and gives every reading electrode on the hole's line
// within 0.05 of the row's Station the depth, the row's ID and the map position (depth
// and position to one decimal). Rows whose hole has no collar change nothing. Errors
// pass to the caller. `unset_among`: where not empty, an SQL condition naming every
// reading that may lack an electrode ID.
void assign_drillhole_electrodes(const std::string& unset_among = {});

}  // namespace orvex::dbmaint
