#include "export/ubc3d/dcip3d/dcip3d_weighting_files.h"

#include "base/plain_numbers.h"
#include "export/output_file.h"
#include "export/output_window_state.h"
#include "util/numbers/number_format.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::output {

namespace {

constexpr std::size_t kWeightLineLimit = 72;
const std::string kUnitWeight = " 1.0";

// The values of one Z column go on lines of their own, broken past 72 characters.
class WeightWriter {
 public:
  explicit WeightWriter(OutputFile& file) : file_(file) {}
  void column(int32_t nz, const std::vector<std::string>& layer_weights) {
    std::string line;
    for (int32_t k = 1; k <= nz; ++k) {
      line += k <= static_cast<int32_t>(layer_weights.size())
                  ? layer_weights[static_cast<std::size_t>(k - 1)]
                  : kUnitWeight;
      if (line.size() > kWeightLineLimit || k == nz) {
        file_.write_line(line);
        line.clear();
      }
    }
  }

 private:
  OutputFile& file_;
};

void write_weighting_file(const std::filesystem::path& path, const std::vector<std::string>& items,
                          int32_t count) {
  const auto& axes = output_window_state().mesh_axes;
  const int32_t nx = axes[kMeshAxisX].cell_count(), ny = axes[kMeshAxisY].cell_count(),
                nz = axes[kMeshAxisZ].cell_count();
  std::vector<std::string> lateral;
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(items.size()); ++k)
    lateral.push_back(
        " " +
        util::format_pattern(
            kestrine::base::read_plain_number(items[static_cast<std::size_t>(k)]).value_or(1.0),
            "0.0"));
  const std::vector<std::string> unit;
  OutputFile file(path);
  WeightWriter w(file);
  for (int32_t j = 1; j <= ny; ++j)
    for (int32_t i = 1; i <= nx; ++i) w.column(nz, unit);
  for (int32_t j = 1; j <= ny; ++j)
    for (int32_t i = 1; i < nx; ++i) w.column(nz, lateral);
  for (int32_t j = 1; j < ny; ++j)
    for (int32_t i = 1; i <= nx; ++i) w.column(nz, lateral);
  for (int32_t j = 1; j <= ny; ++j)
    for (int32_t i = 1; i <= nx; ++i) w.column(nz - 1, unit);
  file.finish();
}

}  // namespace

void setup_dcip3d_weighting_matrices(const std::filesystem::path& folder,
                                     const InversionMeshBoxes& boxes) {
  OutputWindowState& s = output_window_state();
  s.weighting_file_written = {0, 0};
  s.weighting_file_path = {};
  const UBC3DInversionDefinitions& d = s.ubc3d_definitions;
  struct Due {
    bool due;
    const char* name;
    const std::vector<std::string>& items;
    int32_t count;
  };
  const Due files[] = {{d.ubc_res_weight == 0 && boxes.res_weight_count > 0, "w_res.dat",
                        boxes.res_weights, boxes.res_weight_count},
                       {d.ubc_chg_weight == 0 && boxes.chg_weight_count > 0, "w_chg.dat",
                        boxes.chg_weights, boxes.chg_weight_count}};
  for (std::size_t f = 0; f < 2; ++f) {
    if (!files[f].due) continue;
    const std::filesystem::path path = folder / files[f].name;
    write_weighting_file(path, files[f].items, files[f].count);
    s.weighting_file_written[f] = 1;
    s.weighting_file_path[f] = path.string();
  }
}

}  // namespace orvex::output
