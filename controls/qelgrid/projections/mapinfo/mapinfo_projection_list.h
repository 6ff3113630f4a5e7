// The MapInfo coordinate systems offered by the projection dialog, grouped as in the
// projection file they were read from ("mapinfow.prj" or "mapinfow.csv") or as in the
// built-in list: group titles, each group's definitions and one record per definition.
#pragma once

#include "qelgrid/projections/mapinfo/mapinfo_projection_definitions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qelgrid::projections {

// Lists used from position 1; position 0 exists and stays empty.
struct MapInfoProjectionList {
  int32_t mapinfo_group_count = 0;
  int32_t mapinfo_largest_group = 0;
  int32_t mapinfo_definition_count = 0;  // definition lines counted
  std::vector<std::string> mapinfo_group_names;
  std::vector<int32_t> mapinfo_group_sizes;  // accepted definitions of each group
  // [group][n]: the position in mapinfo_definitions of the group's n-th definition.
  std::vector<std::vector<int32_t>> mapinfo_group_members;
  std::vector<ProjectionDefinitionRecord> mapinfo_definitions;
  // The group and the system in it last shown by the dialog (from 1; 0 none, -1 none
  // after the list was read).
  int32_t selected_mapinfo_group = 0;
  int32_t selected_mapinfo_system = 0;
  // The projection file last read; empty when the built-in list is used.
  std::string projection_file_path;
};

MapInfoProjectionList& mapinfo_projection_list();
void reset_mapinfo_projection_list();

inline constexpr int32_t kCountDefinitions = 0;
inline constexpr int32_t kLoadDefinitions = 1;

// Reads a projection file (or, for an empty path, the built-in list) in two passes over
// the same source: mode 0 counts the groups and definitions and sizes the lists, mode 1
// fills them, parsing each definition line. A header line starts with a double quote
// and "-" or "<"; definition lines before the first header are passed over. status 0,
// or -1 when nothing was found or reading failed (a failure is shown and empties the
// counts).
void read_mapinfo_definitions(std::string_view path, int32_t mode, int32_t& status);

}  // namespace qelgrid::projections
