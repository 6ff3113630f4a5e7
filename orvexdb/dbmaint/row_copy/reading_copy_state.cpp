#include "dbmaint/row_copy/reading_copy_state.h"

namespace orvex::dbmaint {

ReadingCopyState& reading_copy_state() {
  static ReadingCopyState state;
  return state;
}

void reset_reading_copy_state() { reading_copy_state() = ReadingCopyState{}; }

}  // namespace orvex::dbmaint
