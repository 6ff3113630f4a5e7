#include "eminv/run_folder/model_file.h"

#include "eminv/run_folder/run_import_log.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <cmath>

namespace orvex::eminv {

namespace {

float vary_flag(float field) { return field < 0.0f ? -1.0f : 1.0f; }

}  // namespace

LayerModel read_model_file(RunFileLines& file) {
  const int32_t count = file.labelled_whole();
  if (count < 1 || count > static_cast<int32_t>(max_result_entries))
    throw RunFileError("The file " + file.file_name() + " gives " + std::to_string(count) +
                       " layers; 1 to 256 are possible");
  const bool bounds = kestrine::base::ascii_upper(file.line()).find("RES_MIN") != std::string::npos;
  LayerModel model;
  float depth = 0.0f;
  float thickness_above = 0.0f;
  // The table grows with the lines read, never from the count alone.
  for (int32_t i = 0; i < count; ++i) {
    std::string line = file.line();
    const float resistivity = next_single(file, line);
    float lower = 0.0f;
    float upper = 0.0f;
    if (bounds) {
      lower = next_single(file, line);
      upper = next_single(file, line);
    }
    const float fourth = next_single(file, line);
    const bool last = i == count - 1;
    const float thickness = last ? 0.0f : next_single(file, line);
    if (i > 0) depth += thickness_above;
    thickness_above = std::fabs(thickness);
    model.LayerDefs.insert(model.LayerDefs.end(),
                           {depth, std::fabs(thickness), std::fabs(resistivity), fourth, lower,
                            upper, vary_flag(resistivity), last ? 0.0f : vary_flag(thickness)});
  }
  model.NumLayers = count;
  return model;
}

}  // namespace orvex::eminv
