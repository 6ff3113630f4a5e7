// Opening and closing a Geosoft database through the program's GX session, with the
// login of the import options: for the detection, which only asks whether it opens,
// and for the import, which reads it while it is open.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// Opens the database into the session's open-database handle. status becomes -1 when
// the session cannot be had, the API reports an error or the handle is 0; the handle
// may still be set then. Nothing is shown but the API's own errors.
void open_geosoft_database(const std::string& path, int32_t& status);

// Closes the open database, if any, and clears the handle; 0, or -1 when closing failed.
int32_t close_geosoft_database();

// Whether the database opens; it is closed again. A path holding a NUL is cut before it.
// Shows "The database could not be opened" when it does not.
bool geosoft_database_opens(std::string& path);

}  // namespace orvex::import
