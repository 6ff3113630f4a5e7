// Any name as a Res2dinv inversion parameter file (".ivp"): the program reads nothing of
// the file itself, only its path, which the output window's parameter-file button takes
// from the open dialog and the batch files of a 2-D export then name. The input is the
// file's name (a byte no file name holds, '/' or NUL, read as '_'); the file is made in
// the work folder, chosen, and the batch files written beside it.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "export/output_window_state.h"
#include "export/twod/res2d/res2d_batch_files.h"
#include "export/twod/res2d/res2d_window_members.h"
#include "export/window/output_window.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  using namespace orvex::output;
  // A name the file system takes: one component of at most 200 bytes.
  std::string name(reinterpret_cast<const char*>(data), std::min<size_t>(size, 200));
  for (char& ch : name)
    if (ch == '/' || ch == '\0') ch = '_';
  if (name.empty() || name == "." || name == "..") return 0;
  orvex::fuzz::start_input();
  orvex::fuzz::clear_work_folder();
  const fs::path folder = orvex::fuzz::work_folder() / "out";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path parameters = orvex::fuzz::work_folder() / name;
  std::ofstream(parameters) << "parameters\n";
  reset_output_window_state();
  kestrine::fuzz::chosen_file_dialogs().chosen = parameters.string();
  OutputWindow window;
  choose_res2d_parameter_file(window);
  Res2dBatchEntry entry;
  entry.path = (folder / "Line_100N" / "Line_100N.dat").string();
  try {
    write_res2d_batch_files(folder, {entry}, window.edited_options().res2d_parameter_file);
  } catch (const std::exception&) {
    // A batch file that cannot be written is the export's failure to report.
  }
  return 0;
}
