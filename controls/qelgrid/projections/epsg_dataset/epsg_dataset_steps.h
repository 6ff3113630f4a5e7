// The import's steps over the open dataset, each filling its tables of the fresh set.
// Errors go to the caller, which quotes the reader's statement text.
#pragma once

#include "qelgrid/projections/epsg_dataset/epsg_dataset_reader.h"
#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

namespace qelgrid::projections {

// Length and angle units, ellipsoids, prime meridians, datums, extents and usages.
void read_epsg_reference_tables(EpsgDatasetReader& reader, EpsgDefinitionTables& tables);
// The projected systems with their areas of use, datums, methods and parameters.
void read_epsg_projected_systems(EpsgDatasetReader& reader, EpsgDefinitionTables& tables);
// The datum transformations with at least three Helmert parameters.
void read_epsg_transformations(EpsgDatasetReader& reader, EpsgDefinitionTables& tables);

// Rows of a table: the count and slots 0 to count, all empty.
template <typename Record>
void size_epsg_table(EpsgTable<Record>& table, int32_t count) {
  table.count = count;
  table.records.assign(static_cast<size_t>(count) + 1, Record{});
}

}  // namespace qelgrid::projections
