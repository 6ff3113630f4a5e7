#include "export/twod/r2/r2_files.h"

#include "base/pattern_format.h"
#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/twod_export_state.h"

#include "base/text.h"
#include "db/survey_database.h"
#include "paths/path_names.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/parsing/text_fields.h"
#include "util/runtime/program_version.h"

#include <vector>

namespace orvex::output {

namespace {

// A block line is ended once it is longer than this: seven values of 12 characters.
constexpr std::size_t kBlockLineLength = 72;

std::string whole(double value) { return number_text(value, "0"); }

// One value of a node block: a blank and the value right-aligned in 11 characters.
std::string block_value(double value, std::string_view pattern) {
  return " " + number_cell(value, pattern, 11);
}

// The values of a block, seven to a line, and the empty line after it.
void write_block(OutputFile& file, const std::vector<std::string>& values) {
  std::string line;
  for (const std::string& v : values) {
    line += v;
    if (line.size() > kBlockLineLength) {
      file.write_line(line);
      line.clear();
    }
  }
  if (!line.empty()) file.write_line(line);
  file.write_line();
}

std::vector<std::string> node_block(const std::vector<float>& nodes, int32_t count) {
  std::vector<std::string> values;
  values.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 1; i <= count; ++i)
    values.push_back(block_value(nodes[static_cast<std::size_t>(i)], "0.00"));
  return values;
}

using kestrine::base::one_decimal;

}  // namespace

std::string r2_title_line(std::string_view kind, const SelectionChoices& choices, double now) {
  const std::string database(
      kestrine::base::trim_blanks(kestrine::paths::file_name_of_path(db::survey_database().path)));
  const TwoDExportState& s = twod_export_state();
  const auto [mx_start, mx_end] = s.named_mx_interval(choices);
  return std::string(kind) + database + " (Orvexdb  V" + whole(util::program_version.major) + "." +
         number_text(util::program_version.minor, "00") + ") " + util::numeric_date_text(now) +
         " Mx start = " + whole(mx_start) + " Mx end = " + whole(mx_end) + choices.chosen_windows;
}

std::string r2_resistance_text(double value) { return number_text(value, "0.0000E+"); }

void write_r2_input(const TwoDLineGeometry& g, const std::filesystem::path& folder,
                    const R2Section& s, std::string_view initial_resistivity,
                    const SelectionChoices& choices, double now) {
  OutputFile file(folder / "R2.in");
  file.write_line(r2_title_line("R2 data file: ", choices, now));
  file.write_line();
  file.write_line("    1    4  3.0    0    1");
  file.write_line();
  file.write_line(whole(g.mesh_x_count) + "  " + whole(g.mesh_z_count) + "  << numnp_x, numnp_y");
  file.write_line();
  write_block(file, node_block(g.mesh_x, g.mesh_x_count));
  write_block(file, std::vector<std::string>(static_cast<std::size_t>(g.mesh_x_count),
                                             block_value(0, "0.0")));
  write_block(file, node_block(g.mesh_z, g.mesh_z_count));
  file.write_line(" 1 << num_regions");
  file.write_line("      1      " + whole(s.element_count) + " " +
                  std::string(kestrine::base::trim_blanks(initial_resistivity)) +
                  " << elem_1,elem_2,value");
  file.write_line();
  file.write_line("      2    2  << no. patches in x, no. patches in z");
  file.write_line();
  file.write_line("      1  << inverse_type");
  file.write_line();
  file.write_line("      0    0 << data type (0=normal;1=log), regularization type");
  file.write_line();
  file.write_line(
      "    1.0    10    2    1.0   10.0  << tolerance, max_iterations, error_mod, alpha_aniso, "
      "alpha_s");
  file.write_line();
  file.write_line("   0.00100   0.02000   " + one_decimal(s.rho_min) + "  " +
                  one_decimal(s.rho_max) + "   <<  a_wgt, b_wgt, rho_min, rho_max");
  file.write_line();
  const std::string separation = one_decimal(s.hole_separation);
  const std::string deepest = one_decimal(s.deepest);
  file.write_line("  5  << num_poly");
  file.write_line("    0.0   0.0");
  file.write_line("    " + separation + "   0.0");
  file.write_line("    " + separation + "   " + deepest);
  file.write_line("    0.0  " + deepest);
  file.write_line("    0.0   0.0");
  file.write_line();
  file.write_line(whole(static_cast<double>(s.electrodes.size())) + "  << num_electrodes");
  // The first hole stands on node column 9, behind the eight padding cells.
  for (std::size_t k = 0; k < s.electrodes.size(); ++k)
    file.write_line(whole(static_cast<double>(k + 1)) + " " + whole(s.electrodes[k].column + 8) +
                    " " + whole(s.electrodes[k].row));
  file.finish();
}

void write_r2_protocol(const OutputSelectionState& records, const std::filesystem::path& folder,
                       const R2Section& s) {
  OutputFile file(folder / "protocol.dat");
  file.write_line("    " + whole(static_cast<double>(s.written.size())));
  int32_t index = 0;
  for (const int32_t k : s.written) {
    const OutputReadingRecord& r = output_record(records, k);
    file.write_line(number_cell(++index, "0", 6) + number_cell(r.P1Node, "0", 6) +
                    number_cell(r.P2Node, "0", 6) + number_cell(r.C1Node, "0", 6) +
                    number_cell(r.C2Node, "0", 6) +
                    util::pad_left(r2_resistance_text(r.Vp / r.Current), 12));
  }
  file.finish();
}

}  // namespace orvex::output
