#include "transforms/text_output.h"

#include "base/code_page.h"
#include "common/byte_file.h"
#include "gridio/file_names.h"
#include "gridio/text/unit_io.h"

namespace qel::transforms {

bool TextOutput::create(const std::string& path) {
  close();
  path_ = path;
  ok_ = true;
  const int32_t unit = modelling::open_text_output(to_path(path));
  unit_ = unit > 0 ? unit : 0;
  return unit_ > 0;
}

bool TextOutput::line(std::string_view text) {
  if (unit_ <= 0) return false;
  if (!modelling::write_line(unit_, kestrine::base::cp1252_from_utf8(text))) ok_ = false;
  return ok_;
}

bool TextOutput::close() {
  const bool was_ok = unit_ > 0 && ok_;
  if (unit_ > 0) modelling::close_text_unit(unit_);
  unit_ = 0;
  return was_ok;
}

void TextOutput::discard() {
  close();
  if (!path_.empty()) delete_file(to_path(path_));
  path_.clear();
}

}  // namespace qel::transforms
