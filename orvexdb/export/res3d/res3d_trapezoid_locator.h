// Where the electrode of a trapezoidal mesh node stands: a station within 1 of the node,
// else an electrode of the readings within 1, else the node itself with the ground's
// elevation. Both Res3dinv writers locate their nodes so, each over its own readings.
#pragma once

#include "db/null_values.h"
#include "export/output_options.h"

#include "dao/dao.h"

#include <array>
#include <string>
#include <vector>

namespace orvex::output {

// An electrode of a reading row, in the look-up order C1, P1, C2, P2; an unset position
// never matches a node.
struct RowElectrode {
  double local_x = db::kNullCoord, local_y = db::kNullCoord;
  double map_x = db::kNullCoord, map_y = db::kNullCoord;
  double z = db::kNullCoord;
};
using RowElectrodes = std::array<RowElectrode, 4>;

// The columns of one electrode, in the look-up order.
inline constexpr std::array<const char*, 4> trapezoid_lookup_order{"C1", "P1", "C2", "P2"};

// The electrodes of the row the recordset stands on (its local, map and elevation
// columns C1X ... P2Z, MapC1X ... MapP2Y).
RowElectrodes read_row_electrodes(kestrine::dao::Recordset& rs);

struct NodeLocation {
  double map_x = 0, map_y = 0;
  double elevation = db::kNullCoord;
};

class TrapezoidLocator {
 public:
  // nodes_are_map: the nodes are map positions (else local ones); triangulation_in_map:
  // the elevation triangulation holds map positions (else the nodes' own coordinates).
  TrapezoidLocator(std::vector<RowElectrodes> rows, bool nodes_are_map, bool triangulation_in_map)
      : rows_(std::move(rows)),
        nodes_are_map_(nodes_are_map),
        triangulation_in_map_(triangulation_in_map) {}

  // The electrode of the node (x, y): its map position and elevation.
  NodeLocation locate(double x, double y) const;

 private:
  const RowElectrode* electrode_at(double x, double y) const;

  std::vector<RowElectrodes> rows_;
  bool nodes_are_map_;
  bool triangulation_in_map_;
};

// "X Y elevation" in "0.00", or "X Y  0" without a set elevation or with "Use elevation
// data" unticked.
std::string trapezoid_location_line(double first, double second, double elevation,
                                    const OutputOptions& o);

}  // namespace orvex::output
