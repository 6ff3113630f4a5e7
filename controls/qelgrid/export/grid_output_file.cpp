#include "qelgrid/export/grid_output_file.h"

#include <fstream>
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

void GridOutputFile::write_file_contents(const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error(source.string() + ": the file could not be opened");
  std::string block(size_t{1} << 16, '\0');
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (in.gcount() > 0) write(std::string_view(block.data(), static_cast<size_t>(in.gcount())));
  }
  if (in.bad()) throw std::runtime_error(source.string() + ": the file could not be read");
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
