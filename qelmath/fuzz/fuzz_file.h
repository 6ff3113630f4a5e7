// The fuzz targets hand their input to the library as a file, the way callers do.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "qelmath/qel_gridconvert.h"
#include "qelmath/qel_gridheader.h"

namespace qel::fuzz {

// One private folder per process, kept for the whole run and removed when it ends.
struct WorkFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qelfuzz-" + std::to_string(::getpid()));
  WorkFolder() { std::filesystem::create_directories(path); }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline const std::filesystem::path& work_folder() {
  static const WorkFolder folder;
  return folder.path;
}

inline std::filesystem::path write_file(const std::string& name, const uint8_t* data, size_t size) {
  const auto p = work_folder() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return p;
}

// A fresh, empty work folder for one input.
inline void clear_work_folder() {
  std::filesystem::remove_all(work_folder());
  std::filesystem::create_directories(work_folder());
}

// The header reader, then the conversion to the working grid when the header was read.
inline void read_and_convert(const std::string& file) {
  const std::string out = (work_folder() / "out.grd").string();
  int32_t ihdr[17] = {};
  double dhdr[22] = {};
  static char text[16 * 512];
  int32_t status = 0;
  GRDRDH(file.c_str(), static_cast<int32_t>(file.size()), ihdr, dhdr, text, 512, &status);
  if (status != 0) return;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t xstep = 0, ystep = 0;
  GRDRDG(file.c_str(), static_cast<int32_t>(file.size()), out.c_str(),
         static_cast<int32_t>(out.size()), ihdr, dhdr, &xmin, &xmax, &xstep, &ymin, &ymax, &ystep,
         &status);
}

}  // namespace qel::fuzz
