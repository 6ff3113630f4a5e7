// "Import Data" > "Orvex database": merging another survey database into the open one.
// The incoming file is only read (an upgrade runs on a temporary copy); everything the
// merge writes to the open database happens in one transaction, so a failure leaves
// the open database as it was. Each stage is timed in "<base>_import.log" beside the
// incoming file.
#pragma once

#include <string>

namespace orvex::mainwin {

// The menu entry: asks for the file, then merges it.
void menu_import_database();

// The merge of the chosen file: its existence, the upgrade of a copy, the transform
// test with its questions, the copy stages, the refresh of the window, the audit row
// and the closing message.
void import_database(const std::string& path);

}  // namespace orvex::mainwin
