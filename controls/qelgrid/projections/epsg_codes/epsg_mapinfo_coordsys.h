// The MapInfo "CoordSys" clause of an EPSG projected system, as the EPSG codes dialog
// shows it: an Earth clause in the parameter order of the MapInfo projection type (the
// one table of mapinfo_projection_parameters), or the NonEarth clause in the system's
// units when MapInfo has no type for its method or the clause could not carry it.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <string>

namespace qelgrid::projections {

// MapInfo's own "hemisphere range" of its azimuthal types (4, 5, 28 and 29), in degrees
// from the origin; the EPSG record holds nothing for it.
inline constexpr double kMapInfoAzimuthalRange = 90;

// The clause. An Earth clause is written only when every parameter of the system reaches
// it: the system's method must be one whose parameters the tables hold, the type's own
// parameters must all be held (the standard parallels when they are given), and a held
// parameter that the type has no place for must have its neutral value (0, or 1 for a
// scale factor). Otherwise the image would be placed in another system without a word;
// the NonEarth clause says the system is not known instead.
std::string epsg_mapinfo_coordsys(const EpsgDefinitionTables& tables, const EpsgProjectedCrs& crs);

// The NonEarth clause for a MapInfo units number and its abbreviation.
std::string mapinfo_non_earth_coordsys(int32_t units_number, const std::string& abbreviation);

}  // namespace qelgrid::projections
