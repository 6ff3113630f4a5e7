// Whether one reading, and its resistivity and IP parts, may be output: the row's own
// flags, the data mask on request, and the flags of every node above it.
#pragma once

#include "export/output_options.h"
#include "export/reading_columns.h"

#include "dao/dao.h"

#include <cstdint>
#include <unordered_map>

namespace orvex::output {

// The survey tree's use flags, read once, with each node's climbed result kept: the
// selection asks for every row.
class NodeUseFlags {
 public:
  struct Flags {
    bool data = true, res = true, ip = true;
  };
  // Reads [Survey Structure] of the database.
  explicit NodeUseFlags(kestrine::dao::Database& db);
  // The flags that the node and its ancestors leave on. A climb that comes back to a
  // node it passed (a damaged tree) stops there with what it found so far.
  Flags climb(int32_t owner);

 private:
  struct Node {
    int32_t owner = 0;
    Flags flags;
  };
  std::unordered_map<int32_t, Node> nodes_;
  std::unordered_map<int32_t, Flags> climbed_;
};

// UseData, UseRes and UseIP (-1 yes, 0 no) of the row the walk's recordset is on, through
// its columns found once; the row does not move. The options say whether the flags are
// ignored and whether the data mask applies.
void set_use_flags(const ReadingColumns& readings, const OutputOptions& o, int16_t& UseData,
                   int16_t& UseRes, int16_t& UseIP, NodeUseFlags& tree);

}  // namespace orvex::output
