// Res2dinv and Res3dinv result files made in the tests, and running the result reader
// over them with the import window's pane and count box.
#pragma once

#include "../support/util_test_support.h"
#include "crlf_lines_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "import/readers/inversion/inversion_readers.h"

#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {

// The header of a Res3dinv result up to its array code: a 3 x 2 grid whose X lines are
// spread over two lines.
inline std::string res3d_grid(const std::string& nx = "3", const std::string& ny = "2",
                              const std::string& spacing = "Nonuniform grid") {
  return lines({"Test 3D result", nx, ny, spacing, "X-location of grid lines", "0 10", "20",
                "Y-location of grid lines", "0", "10"});
}

// A general-array Res3dinv result with the data lines given, optional IP, and the
// blocks after the data.
inline std::string res3d_general(const std::vector<std::string>& data, bool ip,
                                 const std::string& blocks, const std::string& measure = "0") {
  std::string text =
      res3d_grid() + lines({"11", "0", "Type of measurement (0=app. resistivity,1=resistance)",
                            measure, std::to_string(data.size())});
  if (ip) text += lines({"IP present", "Chargeability", "mV/V", "0.1 1.0"});
  for (const std::string& d : data) text += d + "\r\n";
  return text + blocks;
}

class InversionReaderTest : public util::testing::UtilTest {
 protected:
  ReaderCall read(int32_t file_type, const std::string& text, int32_t action = kScan) {
    import_state().import_file_type = file_type;
    std::istringstream in(text);
    ReaderCall call;
    call.action = action;
    call.file = &in;
    call.line_counter = 7;
    call.reading_counter = 55;
    import_inversion_results(call);
    return call;
  }
  static const std::string& pane() { return import_window_state().text_pane; }
};

}  // namespace orvex::import::testing
