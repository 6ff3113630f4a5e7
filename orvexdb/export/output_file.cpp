#include "export/output_file.h"

#include "export/output_file_names.h"
#include "export/output_run_stage.h"

#include "base/code_page.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace orvex::output {

void remove_output_file(const std::filesystem::path& path) {
  // A press removes the older files with its own files put in place, or not at all.
  if (OutputRunStage* stage = open_output_run_stage()) {
    stage->defer_removal(path);
    return;
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) throw OutputError("The file " + path.string() + " cannot be deleted: " + ec.message());
}

void put_output_files_in_place(kestrine::base::ReplacingFileSet& files) {
  if (!files.commit())
    throw OutputError("Cannot write the file " + files.failed_target().string() + ": " +
                      files.error().message());
}

namespace {

// The path, refused before anything is made beside it when it is the open survey or
// one of its files.
std::filesystem::path writable_path(std::filesystem::path path) {
  refuse_survey_database_path(path);
  return path;
}

// ASCII is the same in the code page, and most lines are numbers only: read eight bytes
// at a time.
bool ascii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, text.data() + i, 8);
    if (eight & 0x8080808080808080ULL) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path path) : file_(writable_path(std::move(path))) {
  if (!file_.is_open()) fail("create");
}

void OutputFile::write_line(std::string_view text) {
  if (!ascii(text)) {
    write_bytes(kestrine::base::cp1252_from_utf8(text));
    write_bytes("\r\n");
    return;
  }
  line_.assign(text);
  line_ += "\r\n";
  write_bytes(line_);
}

void OutputFile::write_text(std::string_view text) {
  if (ascii(text))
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
