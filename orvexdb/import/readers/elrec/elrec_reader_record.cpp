#include "import/readers/elrec/elrec_driver.h"
#include "import/readers/elrec/elrec_format_detection.h"

namespace orvex::import {

ReaderRecord elrec_reader_record() {
  return {
      .code = "elrec",
      .name = "IRIS ELREC file",
      .file_filter =
          "Elrec Files (*.asc)|*.asc|"
          "Elrec Binary (*.bin;*.wtx;*.binx)|*.bin;*.wtx;*.binx",
      // Every code from 200 to 299; the text variants below 205 and 210, binary otherwise.
      // The binary records hold positions but no line name.
      .file_types = {{200, 204, InputOpening::Text, "Elrec/Iris File"},
                     {205, 209, InputOpening::Binary, "Elrec/Iris File", false},
                     {210, 210, InputOpening::Text, "Elrec/Iris File"},
                     {211, 299, InputOpening::Binary, "Elrec/Iris File", false}},
      .extensions = {},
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
