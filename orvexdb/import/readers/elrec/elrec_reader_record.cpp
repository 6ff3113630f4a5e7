#include "import/readers/elrec/elrec_driver.h"
#include "import/readers/elrec/elrec_format_detection.h"

namespace orvex::import {

ReaderRecord elrec_reader_record() {
  constexpr WindowControls kOptions{.elrec_options = true};
  return {
      .code = "elrec",
      .name = "IRIS ELREC file",
      .file_filter =
          "Elrec Files (*.asc)|*.asc|"
          "Elrec Binary (*.bin;*.wtx;*.binx)|*.bin;*.wtx;*.binx",
      // Every code from 200 to 299; the text variants below 205 and 210, binary otherwise.
      // The binary records hold positions but no line name; the Prosys .binx (215) and
      // .bin (220) files hold the current in mA and Vp in mV.
      // The window offers the coordinates and DAS decode options from 205 to 220.
      .file_types = {{200, 204, InputOpening::Text, "Elrec/Iris File"},
                     {205, 209, InputOpening::Binary, "Elrec/Iris File", false, false, kOptions},
                     {210, 210, InputOpening::Text, "Elrec/Iris File", true, false, kOptions},
                     {211, 214, InputOpening::Binary, "Elrec/Iris File", false, false, kOptions},
                     {215, 215, InputOpening::Binary, "Elrec/Iris File", false, true, kOptions},
                     {216, 219, InputOpening::Binary, "Elrec/Iris File", false, false, kOptions},
                     {220, 220, InputOpening::Binary, "Elrec/Iris File", false, true, kOptions},
                     {221, 299, InputOpening::Binary, "Elrec/Iris File", false}},
      .extensions = {},
      // Only these files are named so: another reader that takes one says it is not one.
      .own_extensions = {"BIN", "BINX", "WTX"},
      // The whole-file test comes before any line test; it sets the window count and
      // range of the variant it finds.
      .identify = [](const FileSample& sample) -> std::optional<ProbeMatch> {
        const int32_t code = check_elrec_format(sample.path());
        if (code < 0) return std::nullopt;
        return ProbeMatch{code, {ProbeStage::WholeFile}};
      },
      .read = read_elrec_file,
  };
}

}  // namespace orvex::import
