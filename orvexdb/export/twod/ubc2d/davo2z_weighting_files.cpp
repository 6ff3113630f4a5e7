#include "export/twod/ubc2d/davo2z_weighting_files.h"

#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/twod/ubc2d/ubc2d_mesh.h"

#include "util/numbers/entry_number.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace orvex::output {

namespace {

constexpr std::size_t kLineLimit = 72;
constexpr const char* kOne = " 1.0";

// The weights of one kind as numbers; the press accepted only positive numbers.
std::vector<double> weight_values(const std::vector<std::string>& texts, int32_t count) {
  std::vector<double> weights;
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(texts.size()); ++i) {
    const std::optional<double> w = util::entry_number(texts[static_cast<std::size_t>(i)]);
    if (!w)
      throw OutputError("The weighting definition " + texts[static_cast<std::size_t>(i)] +
                        " is not a number");
    weights.push_back(*w);
  }
  return weights;
}

void write_rows(OutputFile& file, int32_t rows, const std::vector<std::string>& row) {
  const std::vector<std::string> lines = weighting_row_lines(row);
  for (int32_t k = 0; k < rows; ++k)
    for (const std::string& line : lines) file.write_line(line);
}

}  // namespace

std::vector<std::string> weighting_row_lines(const std::vector<std::string>& entries) {
  std::vector<std::string> lines;
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    text += entries[i];
    if (text.size() > kLineLimit || i + 1 == entries.size()) {
      lines.push_back(text);
      text.clear();
    }
  }
  return lines;
}

std::string lateral_weight_entry(int32_t k, int32_t above, const std::vector<double>& weights) {
  if (k <= above) return " 0.0";
  const int32_t w = k - 1 - above;
  if (w >= static_cast<int32_t>(weights.size())) return kOne;
  return " " + number_text(weights[static_cast<std::size_t>(w)], "0.0");
}

void write_davo2z_weighting_files(Davo2zLine& line, const InversionMeshBoxes& boxes,
                                  bool has_electrodes) {
  line.weighting = {};
  if (boxes.res_weight_count == 0 && boxes.chg_weight_count == 0) return;

  std::vector<int32_t> above(static_cast<std::size_t>(std::max(line.nx, 1)), 0);
  if (has_electrodes) {
    if (line.geometry == nullptr || line.records == nullptr)
      throw std::logic_error("the line's weights need its geometry and electrodes");
    mktopo(*line.records, *line.geometry, line.nx, line.nz, above);
  }

  struct Kind {
    const std::vector<std::string>& weights;
    int32_t count;
    const char* suffix;
  };
  const std::array<Kind, 2> kinds{{{boxes.res_weights, boxes.res_weight_count, "_w_res.dat"},
                                   {boxes.chg_weights, boxes.chg_weight_count, "_w_chg.dat"}}};
  const bool v5 = line.version == Davo2zVersion::V5;
  const int32_t columns = line.nx - 1, rows = line.nz - 1;
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    if (kinds[kind].count == 0) continue;
    const std::vector<double> weights = weight_values(kinds[kind].weights, kinds[kind].count);
    const std::string name = line.base + kinds[kind].suffix;
    OutputFile file(line.folder / name);
    file.write_line(std::to_string(columns) + " " + std::to_string(rows));
    // The first block: every cell 1.
    write_rows(file, rows,
               std::vector<std::string>(static_cast<std::size_t>(std::max(columns, 0)), kOne));
    // The lateral block: weighted down from each column's ground.
    const int32_t lateral_columns = v5 ? columns - 1 : columns;
    for (int32_t k = 1; k <= rows; ++k) {
      std::vector<std::string> row;
      for (int32_t j = 1; j <= lateral_columns; ++j)
        row.push_back(lateral_weight_entry(k, above.at(static_cast<std::size_t>(j)), weights));
      for (const std::string& text : weighting_row_lines(row)) file.write_line(text);
    }
    // The vertical block.
    write_rows(file, v5 ? rows - 1 : rows,
               std::vector<std::string>(static_cast<std::size_t>(std::max(columns, 0)), kOne));
    file.finish();
    line.weighting.written[kind] = true;
    line.weighting.name[kind] = name;
  }
}

}  // namespace orvex::output
