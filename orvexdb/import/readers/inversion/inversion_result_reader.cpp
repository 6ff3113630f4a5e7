#include "import/readers/inversion/inversion_readers.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/inversion/inversion_pane.h"
#include "import/readers/inversion/inversion_result_file.h"
#include "import/readers/inversion/inversion_result_store.h"

#include "prompt/prompt.h"

#include <exception>
#include <stdexcept>

namespace orvex::import {

namespace {

namespace prompt = kestrine::prompt;

constexpr int32_t kRes3dinv = 107;

const char* const kNullIpQuestion =
    "The import of Brask inversion data with null IP values may not work correctly for older "
    "versions of resinv3d.\rSelect Yes if you wish to continue as res values will be correct.";

// Step 1: the import's data-type defaults and the reading's starting values.
void prepare_reading() {
  ImportOptions& o = import_options();
  if (o.import_data_type_name.empty()) {
    o.import_data_type_name = "Time Domain";
    o.import_data_type = db::code(db::DataType::TimeDomain);
  }
  db::ReadingWithTexts& r = db::current_reading();
  r.SurveyType = o.import_survey_type;
  r.ArrayTypeName = db::array_type_name(o.import_survey_type);
  o.import_array_name = r.ArrayTypeName;
  // The frequency-domain factor applies to the data type the user gave for the file.
  r.DataType = o.import_data_type;
  r.UseRes = r.UseIP = 0;
  r.PrimaryVoltage = r.ApparentResistivity = r.ApparentResistivityError = r.TotalChargeability =
      r.Mx = r.MxError = db::kNullData;
  r.TransmitterCurrent = 1000;
  // An inversion datum carries no decay; one left by an earlier reading would give it Mx.
  r.NumSamples = 0;
  r.ReadingData = {};
}

FixedElectrodes fixed_electrodes() {
  const ImportOptions& o = import_options();
  return {o.import_tx_infinite != 0, o.import_fixed_tx_electrode, o.import_rx_infinite != 0,
          o.import_fixed_rx_electrode};
}

}  // namespace

void import_inversion_results(ReaderCall& call) {
  ImportState& s = import_state();
  s.import_pane_buffer.clear();
  const InversionProgram program =
      s.import_file_type == kRes3dinv ? InversionProgram::Res3dinv : InversionProgram::Res2dinv;
  try {
    prepare_reading();
    if (call.file == nullptr) throw std::runtime_error("The result file is not open");
    InversionResult result;
    const bool go_on = decode_inversion_result(
        *call.file, program, fixed_electrodes(),
        [] {
          return prompt::message_box(kNullIpQuestion, {}, prompt::Buttons::YesNo) ==
                 prompt::Answer::Yes;
        },
        result);
    if (!go_on) {
      call.status = -1;
      flush_pane_buffer();
      return;
    }
    const bool swap = import_options().res3d_swap_xy != 0;
    for (const InversionResultDatum& d : result.data)
      append_to_pane_buffer(inversion_listing_line(d, result.header.IpPresent, swap));
    reset_inversion_store_values();
    if (call.action == kImport) store_inversion_results(result, call);
    call.status = 0;
    call.reading_counter = result.header.DatumCount;
  } catch (const InversionFileRefused& e) {
    prompt::message_box(e.what());
    call.status = -1;
    s.import_pane_buffer.clear();
    return;
  } catch (const std::exception& e) {
    prompt::message_box(e.what(),
                        "An error occurred decoding line " + std::to_string(call.line_counter),
                        prompt::Buttons::OkCancel);
    call.status = -1;
  }
  flush_pane_buffer();
}

}  // namespace orvex::import
