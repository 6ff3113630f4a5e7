// The transform log: one text file per run, opened on a unit whose number the filter
// parameter block carries as `LOG_HANDLE`, so the set-up and the filters write into it
// too. Lines end LF; names are kept in UTF-8 and written in Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::transforms {

class TransformLog {
 public:
  TransformLog() = default;
  ~TransformLog();
  TransformLog(const TransformLog&) = delete;
  TransformLog& operator=(const TransformLog&) = delete;

  // Replaces any file of the name with a new, empty log and opens it.
  bool create(const std::string& path);
  // A gap in the log (while the transform arrays are prepared): the file is closed and
  // `LOG_HANDLE` is 0 until resume() opens it again for appending.
  void pause();
  void resume();
  void close();
  bool is_open() const { return unit_ > 0; }
  const std::string& path() const { return path_; }

  void line(std::string_view text);

 private:
  std::string path_;
  int32_t unit_ = 0;
};

// Fixed-width fields of the log lines: In and Fw.d (asterisks when a value does not fit).
std::string int_field(int64_t value, int32_t width);
std::string fixed_field(double value, int32_t width, int32_t decimals);
// Ew.d: 0.ddddE+xx.
std::string exponent_field(double value, int32_t width, int32_t decimals);

}  // namespace qel::transforms
