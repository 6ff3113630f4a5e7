#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

namespace qelgrid::projections {

EpsgDefinitionTables& epsg_definitions() {
  static EpsgDefinitionTables tables;
  return tables;
}

void reset_epsg_definitions() { epsg_definitions() = EpsgDefinitionTables{}; }

}  // namespace qelgrid::projections
