#include "export/twod/r2/resimager2d_file.h"

#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/r2/r2_files.h"

#include "util/parsing/text_fields.h"

#include <string>

namespace orvex::output {

namespace {

std::string whole(double value) { return number_text(value, "0"); }

// 0 - v rather than -v: a zero is written "0.0", never "-0.0".
double negated(double value) { return 0.0 - value; }

}  // namespace

void write_resimager2d_data(const OutputSelectionState& records,
                            const std::filesystem::path& folder, const R2Section& s, float z_step,
                            const SelectionChoices& choices, double now) {
  OutputFile file(folder / "ResImager2D.dat");
  file.write_line(r2_title_line("ResistivityImager2D data file: ", choices, now));
  file.write_line();
  file.write_line();
  file.write_line(whole(static_cast<double>(s.electrodes.size())) + " " +
                  whole(static_cast<double>(s.written.size())) + " 1");
  file.write_line("0");
  // x across the section from the first hole, z from the collars downwards (negative).
  for (const R2Electrode& e : s.electrodes) {
    const double x = e.column == 1 ? 0.0 : s.hole_separation;
    const auto z = static_cast<float>(negated(static_cast<double>(e.row - 1) * z_step));
    file.write_line(number_cell(x, "0.0", 8) + " 0 " + number_cell(z, "0.0", 8));
  }
  for (const int32_t k : s.written) {
    const OutputReadingRecord& r = output_record(records, k);
    file.write_line(number_cell(r.C1Node, "0", 6) + number_cell(r.C2Node, "0", 6) +
                    number_cell(r.P1Node, "0", 6) + number_cell(r.P2Node, "0", 6) +
                    util::pad_left(r2_resistance_text(r.Vp / r.Current), 12) +
                    util::pad_left(r2_resistance_text(negated(r.Mx)), 12) +
                    (r.UseIP != 0 ? "  1.0  1.0  1" : "  1.0  999  1"));
  }
  file.finish();
}

}  // namespace orvex::output
