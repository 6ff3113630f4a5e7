// "Current Node" > "Output the current node" > "Export Node to Database": a new survey
// database holding the current node's readings under the same path of node names, with
// their survey files, the window sets they use, the stations and lookup rows of their
// lines and the survey transform. The open database is never the target.
#pragma once

#include <cstdint>

namespace orvex::mainwin {

// Asks for the file, refuses the open database's own path, creates the database
// (asking before replacing an existing file) and copies the node's rows into it in
// one transaction; the new file is closed at the end. A node ID of 0 or less does
// nothing.
void export_node_to_database(int32_t node_id);

}  // namespace orvex::mainwin
