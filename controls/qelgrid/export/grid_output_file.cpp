#include "qelgrid/export/grid_output_file.h"

#include <stdexcept>
#include <utility>

namespace qelgrid::gridexport {

GridOutputFile::GridOutputFile(std::filesystem::path target) : file_(std::move(target)) {
  if (!file_.is_open()) failed();
}

void GridOutputFile::write(std::string_view bytes) {
  if (!file_.write(bytes)) failed();
}

void GridOutputFile::write_line(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  write(line);
}

void GridOutputFile::write_at(uint64_t offset, std::string_view bytes) {
  if (!file_.write_at(offset, bytes)) failed();
}

void GridOutputFile::commit() {
  if (!file_.commit()) failed();
}

void GridOutputFile::failed() const {
  const std::error_code ec = file_.error();
  throw std::runtime_error(file_.target().string() + ": " +
                           (ec ? ec.message() : std::string("the file could not be written")));
}

}  // namespace qelgrid::gridexport
