#include "export/output_file.h"

#include "base/code_page.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

namespace orvex::output {

void remove_output_file(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) throw OutputError("The file " + path.string() + " cannot be deleted: " + ec.message());
}

OutputFile::OutputFile(std::filesystem::path path) : file_(std::move(path)) {
  if (!file_.is_open()) fail("create");
}

void OutputFile::write_line(std::string_view text) {
  write_text(text);
  write_bytes("\r\n");
}

void OutputFile::write_text(std::string_view text) {
  // ASCII is the same in the code page, and most lines are numbers only.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii)
    write_bytes(text);
  else
    write_bytes(kestrine::base::cp1252_from_utf8(text));
}

void OutputFile::write_bytes(std::string_view bytes) {
  if (!file_.write(bytes)) fail("write");
}

void OutputFile::finish() {
  if (!file_.commit()) fail("write");
}

void OutputFile::fail(std::string_view doing) const {
  throw OutputError("Cannot " + std::string(doing) + " the file " + path().string() + ": " +
                    file_.error().message());
}

}  // namespace orvex::output
