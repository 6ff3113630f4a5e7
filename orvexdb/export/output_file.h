// A file an export writes: created with the write checked at every step, and put in
// place only when the writer finishes it. A writer that fails, throws or stops before
// finish() leaves no half-written file: the partial file is removed and an older file
// of the same name stays as it was.
#pragma once

#include "base/replacing_file.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::output {

// A failure of an output file; what() is the description the error message shows.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Deletes an export's older file ahead of writing it again; nothing there is no
// failure, a file that cannot be deleted throws OutputError. During a press the file is
// removed when the press puts its files in place (output_run_stage.h), or never.
void remove_output_file(const std::filesystem::path& path);

// A run's files put in place together (kestrine::base::ReplacingFileSet); throws
// OutputError naming the file that failed, and then none of them is in place.
void put_output_files_in_place(kestrine::base::ReplacingFileSet& files);

class OutputFile {
 public:
  // Throws OutputError when the file cannot be created (no such folder, no right to
  // write there).
  explicit OutputFile(std::filesystem::path path);

  // A line of text: UTF-8 inside the program, written in the exchange files' code page
  // (Windows-1252) and ended by CR LF, as every export's text files are.
  void write_line(std::string_view text = {});
  // Text in the same code page without a line end.
  void write_text(std::string_view text);
  // Bytes as they stand (binary records).
  void write_bytes(std::string_view bytes);

  // The complete file in place. Throws OutputError when the last bytes or the rename
  // fail; the partial file is then removed.
  void finish();

  const std::filesystem::path& path() const { return file_.target(); }

 private:
  [[noreturn]] void fail(std::string_view doing) const;

  kestrine::base::ReplacingFile file_;
  // A line with its end, written in one call: the file's stream costs more a call than
  // a line's bytes.
  std::string line_;
};

}  // namespace orvex::output
