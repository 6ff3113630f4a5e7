// A TEM processing file and its channel file as the EM import dialog meets them: the two
// files in the dialog's folder, the processing file chosen from its list (the counting
// pass, the full read, the use flags, the location range and the preview), then the
// reading slider moved over the first readings. The first two bytes give the length of
// the processing file; the rest is the channel file, none when it is empty.
#include "reader_fuzz.h"

#include "mainwin/em_import/em_import_dialog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::fuzz::Pair pair;
  if (!orvex::fuzz::split_pair(data, size, pair)) return 0;
  orvex::fuzz::start_input();
  orvex::fuzz::clear_work_folder();
  std::filesystem::create_directories(orvex::fuzz::work_folder() / "tem");
  orvex::fuzz::write_input("tem/LINE1.PRC", pair.first, pair.first_size);
  if (pair.second_size > 0)
    orvex::fuzz::write_input("tem/LINE1.CHN", pair.second, pair.second_size);
  orvex::mainwin::EmImportDialog dialog;
  dialog.load();
  dialog.set_folder((orvex::fuzz::work_folder() / "tem").string());
  const auto at = std::find(dialog.files.begin(), dialog.files.end(), "LINE1.PRC");
  if (at == dialog.files.end()) return 0;
  dialog.choose_file(static_cast<int32_t>(at - dialog.files.begin()));
  for (int32_t r = 2; r <= std::min(dialog.slider_max, 4); ++r) dialog.slider_changed(r);
  return 0;
}
