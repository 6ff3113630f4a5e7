// The stored padding of the three mesh axes: UBC3D_X_PADDING and UBC3D_Y_PADDING hold
// "start count|start list|end count|end list", UBC3D_Z_PADDING "end count|end list"
// (application Vantorel, section Orvexdb). The mesh editor starts every opening from
// them and saves them on Continue.
#pragma once

#include "export/ubc3d/mesh/mesh_axis.h"

#include <array>
#include <string>
#include <string_view>

namespace orvex::output {

// Value names of the stored padding, by MeshAxisIndex.
inline constexpr std::array<std::string_view, 3> kMeshPaddingSettingNames{
    "UBC3D_X_PADDING", "UBC3D_Y_PADDING", "UBC3D_Z_PADDING"};

// Takes the fields of a stored value into the axis, from the left: a field is read
// only when the "|" before the next one is there (the last field is the rest of the
// text, untrimmed), so a value without "|" leaves the padding as it was. Counts are
// rounded to whole numbers, halves to even; the start list is trimmed.
void read_padding_setting(std::string_view value, MeshAxisIndex axis_index,
                          MeshAxisDefinition& axis);

// A padding whose list is empty or whose count is 0 gets the default of its side.
void apply_padding_defaults(MeshAxisIndex axis_index, MeshAxisDefinition& axis);

// The value stored for the axis: counts as whole numbers, lists trimmed.
std::string padding_setting_text(MeshAxisIndex axis_index, const MeshAxisDefinition& axis);

// Reads the three stored values into the axes (a missing one leaves its axis as it
// is) and applies the defaults.
void load_padding_settings(std::array<MeshAxisDefinition, 3>& axes);
// Stores the three values. A failed write costs only the padding of the next opening.
void save_padding_settings(const std::array<MeshAxisDefinition, 3>& axes);

}  // namespace orvex::output
