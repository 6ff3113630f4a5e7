// What the reading row copy keeps between calls: the translation of window-set IDs of a
// database being merged in, and the byte buffers the blobs pass through.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <vector>

namespace orvex::dbmaint {

struct ReadingCopyState {
  // Indexed by the window-set ID of the database being merged in: the ID of the
  // matching set of the open database, -1 when matching failed, 0 for IDs no set had.
  // The merge fills it before it copies readings.
  std::vector<int32_t> window_set_id_map;
  kestrine::dao::Bytes decay_buffer;
  kestrine::dao::Bytes comment_buffer;
};

ReadingCopyState& reading_copy_state();
void reset_reading_copy_state();

}  // namespace orvex::dbmaint
