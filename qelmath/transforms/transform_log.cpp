#include "transforms/transform_log.h"

#include "base/code_page.h"
#include "common/byte_file.h"
#include "gridio/file_names.h"
#include "gridio/text/number_editing.h"
#include "gridio/text/unit_io.h"
#include "transforms/design/filter_parameters.h"

namespace qel::transforms {

TransformLog::~TransformLog() { close(); }

bool TransformLog::create(const std::string& path) {
  close();
  path_ = path;
  delete_file(to_path(path));
  const int32_t unit = modelling::open_text_output(to_path(path));
  unit_ = unit > 0 ? unit : 0;
  filter_parameters().LOG_HANDLE = unit_;
  return unit_ > 0;
}

void TransformLog::pause() {
  if (unit_ > 0) modelling::close_text_unit(unit_);
  unit_ = 0;
  filter_parameters().LOG_HANDLE = 0;
}

void TransformLog::resume() {
  if (unit_ > 0 || path_.empty()) return;
  auto& units = UnitTable::instance();
  const int32_t unit = units.free_unit();
  if (unit > 0 && units.open(unit, to_path(path_), ByteFile::Mode::OpenOrCreate)) {
    ByteFile* file = units.get(unit);
    file->seek(file->size());
    unit_ = unit;
  }
  filter_parameters().LOG_HANDLE = unit_;
}

void TransformLog::close() {
  pause();
  path_.clear();
}

void TransformLog::line(std::string_view text) {
  if (unit_ > 0) modelling::write_line(unit_, kestrine::base::cp1252_from_utf8(text));
}

std::string int_field(int64_t value, int32_t width) {
  return modelling::edit_integer(value, width);
}

std::string fixed_field(double value, int32_t width, int32_t decimals) {
  return modelling::edit_fixed(value, width, decimals);
}

std::string exponent_field(double value, int32_t width, int32_t decimals) {
  return modelling::edit_exponent(value, width, decimals);
}

}  // namespace qel::transforms
