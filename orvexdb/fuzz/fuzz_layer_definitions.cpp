// Any file as a layer definition file (".lay") through the EMLayer model editor's "Read
// model file": the editor opened over the survey database, the file chosen in the open
// dialog, its build fields applied as typed, the model built and its layers shown in
// the grid.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "eminv/model_editor/layer_model_editor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  kestrine::fuzz::chosen_file_dialogs().chosen = orvex::fuzz::write_input("model.lay", data, size);
  orvex::eminv::LayerModelEditor editor;
  editor.read_model_file();
  return 0;
}
