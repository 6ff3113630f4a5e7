// The coordinate systems, their priority list and the datum transforms in the per-user
// settings store, application "Vantorel": section "Projection" (one value per system),
// "ProjectionPriority"/"OrderList" and "DatumTransform" (one value per transform).
// Numbers are written in the plain form (" .9996", "-.292", " 500000") in any locale.
#pragma once

#include "qelgrid/projections/projection_lists.h"

#include "settings/settings_tree.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qelgrid::projections {

inline constexpr std::string_view kProjectionSection = "Projection";
inline constexpr std::string_view kProjectionPrioritySection = "ProjectionPriority";
inline constexpr std::string_view kProjectionOrderKey = "OrderList";
inline constexpr std::string_view kDatumTransformSection = "DatumTransform";

// The stored value of a coordinate system: ellipsoid, projection, hemisphere, longitude
// and latitude of origin, the two standard parallels, false easting and northing, scale
// factor, zone width, zone number, EPSG code, then the ER Mapper name; ";" between.
std::string coordinate_system_value(const kestrine::coordinates::CoordinateSystemRecord& record);
// The stored value of a transform: the seven numbers, then the description (which may
// itself hold ";").
std::string datum_transform_value(const DatumTransformRecord& record);

// Stores the system at `first`, or all of them when it is 0 or less: each old value is
// deleted, then the new one saved.
void save_coordinate_systems(int32_t first);
// Stores one system under the name (trimmed): the old value deleted, then the new one
// saved. Throws std::runtime_error when the store refuses the value.
void store_coordinate_system(std::string_view name,
                             const kestrine::coordinates::CoordinateSystemRecord& record);
// Stores the transform at `first`, or all when it is 0 or less; blank names and "None"
// are passed over, an empty description becomes the name (in the list too). 0 when the
// last one was stored, -1 after a failure (shown).
int32_t save_datum_transforms(int32_t first);

// The named values of one section of the per-user program settings ("Vantorel\\Projection"),
// in the store's order; a value without a name is passed over. The number filled, 0 (and
// `pairs` untouched) when the section is missing or holds no named value.
int32_t enumerate_setting_values(std::string_view section, kestrine::settings::SettingPairs& pairs);

// Removes a stored value, by the name trimmed; a missing value is no failure.
void delete_coordinate_system_setting(std::string_view name);
void delete_datum_transform_setting(std::string_view name);

// Stores the priority names joined by ";" (empty names left out); an empty list deletes
// the stored value. 0, or -1 after a failure (shown).
int32_t save_projection_priority();
// Reconciles the priority list with the coordinate systems (names compared exactly,
// repeated and unknown names dropped, systems not named appended in list order), sets
// the two-way map and stores the list.
int32_t validate_projection_priority();

}  // namespace qelgrid::projections
