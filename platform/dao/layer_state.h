#pragma once
// Program-wide state of the database layer, kept in one object.
#include <functional>
#include <string>

namespace kestrine::dao {

struct LayerState {
  // The statement or recordset source being run, exactly as the caller wrote it;
  // error reports and the debug log show it.
  std::string current_sql;
  // A dynaset's long walk forward inside a read transaction prefetches its next rows on
  // side connections (see RowPrefetch): from this many moves forward on, once at least `least` rows
  // are left, in batches of this many rows.
  struct WalkPrefetch {
    long after = 256;
    long least = 2048;
    long batch = 1024;
  } walk_prefetch;
  // The rows walks took from prefetched batches (tests read it).
  long long rows_taken_prefetched = 0;
  // The reads taken from side connections (SideConnectionReads; tests read it).
  long long side_connection_reads_taken = 0;
  // A dynaset's scan of its keys (dao/recordset/key_scan.h) is cut into this many stretches of
  // rowids, and lets a side connection read its last ones once it has read this many rows.
  // (Tests have the scan wait until the side connection has claimed a stretch, and run
  // what they give once the scan has read its first stretch.)
  struct KeyScanShare {
    long after = 4096;
    int stretches = 32;
    bool wait_for_side = false;
    std::function<void()> after_first_stretch;
  } key_scan_share;
  // The stretches of key scans taken from side connections (tests read it).
  long long key_stretches_taken_from_side = 0;
};

LayerState& layer_state();
// Tests start from a fresh state.
void reset_layer_state();

}  // namespace kestrine::dao
