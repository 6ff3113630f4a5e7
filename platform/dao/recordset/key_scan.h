#pragma once
// Internal: the scan of a dynaset's keys with the values of its order (see
// RecordsetImpl::load_keys_in_order), read in stretches of rowids. A long scan is shared
// with a side connection that reads the last stretches while the connection reads the
// first, its rows taken only as the prefetch rule lets rows of a side connection stand
// for the connection's (dao/recordset/row_prefetch.h, checks 1 to 3 and 5); otherwise, and
// wherever the side connection fails, the connection reads every stretch itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dao/dao_value.h"

namespace kestrine::dao::detail {

class DbCore;

struct KeyScan {
  // The table, quoted.
  std::string table;
  // The rowid, then the order values, of the rows the dynaset holds: `sql` reads them
  // all; `stretch_sql` those whose rowid lies from :scan_low to :scan_high (empty where
  // the scan cannot be read in stretches).
  std::string sql;
  std::string stretch_sql;
  // Each order value's direction: 1 where it is descending.
  std::vector<char> descending;
  std::size_t order_values() const { return descending.size(); }
};

// Each row's rowid, and its order values one after the other (a Null as a NaN), in the
// order the engine steps the scan's rows (by stretch, in rowid order, when read in
// stretches).
struct KeyScanRows {
  std::vector<std::int64_t> rowids;
  std::vector<double> values;
};

// Reads the scan with `params` bound (from ?1) into `rows`: false where a value cannot
// be ordered as a number (a text, a blob, an integer beyond 2^53), which the engine
// then orders. Raises the engine's failure on `core`.
bool scan_keys(DbCore& core, const KeyScan& scan, const std::vector<Value>& params,
               KeyScanRows& rows);

}  // namespace kestrine::dao::detail
