// Running the transform driver on small grids in a scratch folder, whose "tmp" subfolder
// serves as the temporary folder so scratch files left behind can be seen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gridio/header_reader.h"
#include "support/scratch_folder.h"
#include "transform_grids_test_util.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/transform_driver.h"

namespace transform_driver_test {

namespace fs = std::filesystem;
using qel::transforms::TransformRequest;
using qel::transforms::TransformResult;
using transform_grids_test::TestGrid;

inline std::vector<std::string> lines_of(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream f(p);
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return lines;
}

inline bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l == text) return true;
  return false;
}

inline bool has_line_starting(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.rfind(text, 0) == 0) return true;
  return false;
}

// Files in a folder whose names start with `prefix`.
inline std::vector<std::string> files_starting(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(prefix, 0) == 0) names.push_back(n);
  }
  return names;
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qel::transforms::set_fft_planning_estimate(true);
    tmp_ = dir_ / "tmp";
    fs::create_directory(tmp_);
    const char* old = std::getenv("TEMP");
    had_temp_ = old != nullptr;
    if (had_temp_) old_temp_ = old;
    setenv("TEMP", tmp_.c_str(), 1);
  }
  void TearDown() override {
    if (had_temp_)
      setenv("TEMP", old_temp_.c_str(), 1);
    else
      unsetenv("TEMP");
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // A request for one operator in transform mode 1 on `input`, written beside it.
  TransformRequest request(const std::string& input, int32_t code,
                           const std::string& output = "out.grd") const {
    TransformRequest q;
    q.input = path(input);
    q.output = path(output);
    q.filter_index = code;
    q.padding = 4;
    q.window_width = 1;
    q.option_digits = 2;
    q.transform_mode = 1;
    return q;
  }

  // Runs the driver with the header the reader gives for the input.
  TransformResult run(const TransformRequest& q) {
    qel::gridio::GridHeader h;
    qel::gridio::read_grid_header(q.input, h);
    ihdr_ = h.ihdr;
    dhdr_ = h.dhdr;
    return qel::transforms::run_transform(q, ihdr_, dhdr_);
  }

  void write(const std::string& name, const TestGrid& g) {
    transform_grids_test::write_grid(dir_ / name, g);
  }

  // Scratch files of the driver left in the temporary folder.
  std::vector<std::string> scratch_left() const {
    std::vector<std::string> left = files_starting(tmp_, "~grd");
    return left;
  }

  kestrine::testing::ScratchFolder dir_;
  fs::path tmp_;
  bool had_temp_ = false;
  std::string old_temp_;
  qel::Ihdr ihdr_{};
  qel::Dhdr dhdr_{};
};

// A smooth grid: a broad bump on a gentle slope.
inline TestGrid bump_grid(int32_t nx, int32_t ny, int32_t sense) {
  TestGrid g{nx, ny, sense};
  g.dx = g.dy = 10.0;
  g.z.resize(static_cast<size_t>(nx) * static_cast<size_t>(ny));
  for (int32_t r = 0; r < ny; ++r)
    for (int32_t c = 0; c < nx; ++c) {
      const double x = c - nx / 2.0, y = r - ny / 2.0;
      g.at(c, r) = static_cast<float>(50.0 * std::exp(-(x * x + y * y) / 40.0) + 0.1 * c);
    }
  return g;
}

}  // namespace transform_driver_test
