#include "import/store/reading_store_state.h"

namespace orvex::import {

namespace {
ReadingStoreState g_state;
}  // namespace

ReadingStoreState& reading_store_state() { return g_state; }

void reset_reading_store_state() { g_state = ReadingStoreState{}; }

}  // namespace orvex::import
