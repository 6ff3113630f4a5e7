#include "gridproc/contours/contour_grid.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "base/number_format.h"
#include "base/text.h"
#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/grid_output.h"
#include "gridproc/contours/contour_file.h"
#include "gridproc/contours/contour_level.h"
#include "gridproc/contours/contour_prep.h"

namespace qel::gridproc {

namespace fs = std::filesystem;

std::string format_contour_label(float level) {
  const double v = level;
  const double a = std::fabs(v);
  using kestrine::base::fixed_text;
  // The forms of "%10.4f", "%10.3E"/"%10.4E", "%#10.0f" (the point kept), "%10.1f" ...
  std::string text;
  if (a >= 1.0E8 || (a >= 1000 && a < 1.0E4)) {
    text = kestrine::base::ascii_upper(kestrine::base::scientific_text(v, v < 0 ? 3 : 4));
  } else if (a >= 1.0E7) {
    text = fixed_text(v, 0) + ".";
  } else if (a >= 1.0E6) {
    text = fixed_text(v, 1);
  } else if (a >= 1.0E5) {
    text = fixed_text(v, 2);
  } else if (a >= 1.0E4) {
    text = fixed_text(v, 3);
  } else {
    text = fixed_text(v, 4);
  }
  std::string label = kestrine::base::right_aligned(text, 10);
  label.resize(CONTOUR_LABEL_WIDTH, ' ');
  return label;
}

std::string contour_log_name(std::string_view output) {
  const size_t folder_end = output.find_last_of("/\\");
  const size_t name_start = folder_end == std::string_view::npos ? 0 : folder_end + 1;
  const size_t dot = output.find_last_of('.');
  std::string base(output);
  if (dot != std::string_view::npos && dot >= name_start) base = std::string(output.substr(0, dot));
  return base + "_cont.log";
}

namespace {

// The progress log lives for the call only.
class ProgressLog {
 public:
  explicit ProgressLog(const fs::path& path) : path_(path), out_(path, std::ios::trunc) {}
  ~ProgressLog() {
    out_.close();
    std::error_code ec;
    fs::remove(path_, ec);
  }
  ProgressLog(const ProgressLog&) = delete;
  ProgressLog& operator=(const ProgressLog&) = delete;
  void line(const std::string& text) { out_ << text << '\n' << std::flush; }

 private:
  fs::path path_;
  std::ofstream out_;
};

}  // namespace

int32_t contour_grid(std::string_view grid_name, const Ihdr& ihdr, const Dhdr& dhdr,
                     std::string_view output, std::span<const float> levels) {
  if (grid_name.empty() || grid_name.find_first_not_of(' ') == std::string_view::npos)
    return CONTOUR_BAD_NAME;
  const fs::path grid_path = to_path(std::string(grid_name));
  const fs::path out_path = to_path(std::string(output));
  // Creating the contour file would empty the grid before it is read.
  if (same_file(grid_path, out_path)) return CONTOUR_BAD_NAME;

  ContourGrid g;
  g.nc = ihdr[ih::NX];
  g.nr = ihdr[ih::NY];
  g.sense = ihdr[ih::SENSE];
  g.dummy = static_cast<float>(dhdr[dh::DUMMY]);

  NewGridFile out;  // removed again unless the run completes
  if (!out.create(out_path)) return CONTOUR_FILE_FAILED;
  ContourFileWriter writer(out.file());
  writer.header();
  writer.extent({dhdr[dh::X0], dhdr[dh::X1], dhdr[dh::Y0], dhdr[dh::Y1]});

  const float s = levels.empty() ? 0.0f : levels[0] - 1.0f - 0.1f * std::fabs(levels[0]);

  ByteFile grid;
  if (!grid.open(grid_path, ByteFile::Mode::Read) ||
      grid.size() < 512 + int64_t{4} * std::max(g.nc, 0) * std::max(g.nr, 0))
    return CONTOUR_GRID_UNREAD;
  if (!prepare_contour_grid(grid, g)) return CONTOUR_GRID_UNREAD;

  ProgressLog log(contour_log_name(output));
  char count[64];
  std::snprintf(count, sizeof count, "Number of contour levels: %6d",
                static_cast<int>(levels.size()));
  log.line(count);

  ContourLevelPass pass(grid, g, dhdr[dh::DX], dhdr[dh::DY]);
  for (const float level : levels) {
    if (level > g.zmax) break;
    if (level > s && !(level < g.zmin)) {
      const std::string label = format_contour_label(level);
      log.line("contouring level : " + label);
      if (!pass.run(level, label, writer)) return CONTOUR_GRID_UNREAD;
    }
    row_pause();
  }
  writer.end();
  if (!writer.ok() || !out.file().flush()) return CONTOUR_FILE_FAILED;
  out.keep();
  return 0;
}

}  // namespace qel::gridproc
