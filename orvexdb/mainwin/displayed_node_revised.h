// The Revised date of the node on display, as the reading editor's commands set it after
// they changed one of its readings.
#pragma once

namespace orvex::mainwin {

// Finds the working copy's node on the open Survey Structure recordset, sets its Revised
// to the present date and time and shows the day in Text_revised ("dd-mmm-yyyy"); the
// recordset is left on that node. False, with nothing changed, when the recordset is not
// open or holds no such node. Database errors are raised.
bool stamp_displayed_node_revised();

}  // namespace orvex::mainwin
