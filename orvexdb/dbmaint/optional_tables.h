// The optional tables that an import makes on first use: [Drillhole Collars],
// [Drillhole Electrodes] and [CSEM Electrode Locations].
#pragma once

namespace orvex::dbmaint {

// When the table is missing: creates it (the CSEM table with its unique index on
// Electrode and UNIXTime), opens its recordset in the survey record and adds it to the
// table list. When it exists: nothing. Errors pass to the caller.
void create_csem_locations_table();
void create_drillhole_collars_table();
void create_drillhole_electrodes_table();

}  // namespace orvex::dbmaint
