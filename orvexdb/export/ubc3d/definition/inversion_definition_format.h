// The inversion definition file (".inp"): a first line and eight sections, each a
// header line and a fixed number of value lines known by their position. The header
// texts are matched whole and case-sensitively, their spellings included, since files
// written by earlier versions carry them so.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orvex::output {

// The first line; a reader accepts any line that starts with its first seven letters.
inline constexpr std::string_view kInversionDefinitionFirstLine = "UBC3DIP Version 1.0";
inline constexpr std::string_view kInversionDefinitionMark = "UBC3DIP";

struct InversionDefinitionSection {
  std::string_view header;
  std::size_t line_count;  // value lines after the header
};

inline constexpr InversionDefinitionSection kResistivitySection{"[Resistivity Inversion]", 13};
inline constexpr InversionDefinitionSection kSensitivitySection{"[IP Sensitivity]", 6};
inline constexpr InversionDefinitionSection kIpInversionSection{"[IP Inversion]", 10};
inline constexpr InversionDefinitionSection kGeneralSection{"[General Defintions]", 26};
inline constexpr InversionDefinitionSection kOutputSection{"[Output Defintions]", 16};
inline constexpr InversionDefinitionSection kTransformSection{"[Coordinate Transform]", 3};
inline constexpr InversionDefinitionSection kVersionSection{"[Version 2.1 Parameters]", 15};
inline constexpr InversionDefinitionSection kPaddingSection{"[UBC Mesh Padding]", 3};

// The keys of the mesh padding lines, by mesh axis (the settings use them without ":").
inline constexpr std::array<std::string_view, 3> kPaddingKeys = {
    "UBC3D_X_PADDING: ", "UBC3D_Y_PADDING: ", "UBC3D_Z_PADDING: "};

}  // namespace orvex::output
