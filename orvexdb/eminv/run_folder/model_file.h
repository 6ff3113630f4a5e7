// The start model "emlayer.mod" of an EMLayer run folder: a title, the layer count, a
// column header and one line per layer, top layer first.
#pragma once

#include "eminv/records/em_records.h"
#include "eminv/run_folder/run_file_lines.h"

namespace orvex::eminv {

// Reads the model with the depths to the layer tops. Each layer line holds the
// resistivity, the lower and upper bound when the header names RES_MIN (in any letter
// case), the fourth value and, on every layer but the last, the thickness; a negative
// resistivity or thickness is fixed (vary flag -1.0, else 1.0; the last layer's
// thickness and its flag are 0). RunFileError for a layer count outside 1 to 256 or a
// file that ends before its layers.
LayerModel read_model_file(RunFileLines& file);

}  // namespace orvex::eminv
