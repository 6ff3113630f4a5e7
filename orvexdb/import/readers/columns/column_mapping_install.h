// Puts the column mapping and its checks in the import's reader slots, and the name-list
// preparation in the import window's services.
#pragma once

namespace orvex::import {

void install_column_mapping();

}  // namespace orvex::import
