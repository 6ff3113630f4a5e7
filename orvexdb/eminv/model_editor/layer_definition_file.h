// Layer definition files (".lay"): one layered start model as text, for keeping and
// exchanging models outside the survey database. Line 1 is the header, line 2 the five
// build field texts, then one line per layer: resistivity, lower and upper bound,
// resistivity vary flag, thickness and thickness vary flag, in 14-character print
// zones, every line ended by CR LF. Older files have four values a layer line
// (resistivity, its flag, thickness, its flag) and no bounds.
#pragma once

#include "eminv/model_editor/working_layer_model.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace orvex::eminv {

// The header as the files carry it, misspelling included: other copies of the program
// look for it.
inline constexpr std::string_view layer_file_header = "Layer Defintions Version 1.0";

// What a file holds.
struct LayerDefinitions {
  // False when no header line was found or nothing follows it.
  bool found = false;
  BuildFieldTexts fields;
  // The layer count of the first field (its leading number, halves to even).
  double count = 0;
  // count layers when the count is from 1 to max_model_layers; a layer line a value
  // short, or missing at the end of the file, reads 0 for what it lacks.
  std::vector<ModelLayer> layers;

  bool too_many_layers() const { return count > max_model_layers; }
};

// Writes the file in full or not at all: a failure throws output::OutputError with the
// reason and leaves no partial file (an older file of that name stays as it was).
void write_layer_definitions(const std::filesystem::path& path, const BuildFieldTexts& fields,
                             std::span<const ModelLayer> layers);

// The definitions in a file's text; lines before the header are skipped.
LayerDefinitions parse_layer_definitions(std::string_view text);
// Reads and parses the file; throws std::runtime_error with the reason when it cannot
// be opened or read.
LayerDefinitions read_layer_definitions(const std::filesystem::path& path);

}  // namespace orvex::eminv
