// What the reading store keeps from call to call: the count of readings whose stations
// it recorded, the reused blob buffers, and the hook through which it lets the user
// choose a node for an inversion datum that belongs to no stored reading.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <functional>

namespace orvex::import {

struct ReadingStoreState {
  // Raised for every reading whose stations were recorded; import commands zero it
  // before an import and refresh the station views when it is above 0 afterwards.
  int32_t station_update_count = 0;
  kestrine::dao::Bytes decay_buffer;
  kestrine::dao::Bytes comment_buffer;
  // Shows the node choice and returns the chosen node's ID, -1 when the user cancels.
  // The node-selection command installs it; without it no node can be chosen (-1).
  std::function<int32_t(int32_t mode)> select_or_create_node;
};

ReadingStoreState& reading_store_state();
void reset_reading_store_state();

}  // namespace orvex::import
