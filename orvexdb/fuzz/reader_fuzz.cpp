#include "reader_fuzz.h"

#include "db/readings/reading_records_state.h"
#include "import/driver/file_type_detection.h"
#include "import/driver/import_driver.h"
#include "import/import_options.h"
#include "import/driver/import_readers.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "import/completion/reading_geometry.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/readers/elrec/elrec_format_detection.h"
#include "processing/processing_state.h"
#include "prompt/prompt.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace orvex::fuzz {

namespace {

namespace prompt = kestrine::prompt;

class SilentPrompt : public prompt::Prompt {
 public:
  prompt::Answer message_box(std::string_view, std::string_view, prompt::Buttons buttons,
                             prompt::Icon) override {
    return prompt::first_answer(buttons);
  }
  std::optional<std::string> input_box(std::string_view, std::string_view,
                                       std::string_view default_value) override {
    return std::string(default_value);
  }
};

// One folder per process under the temporary folder; the object's end removes it.
class WorkFolder {
 public:
  WorkFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("orvexfuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const WorkFolder& work_folder() {
  static const WorkFolder folder;
  return folder;
}

}  // namespace

std::string write_input(const std::string& name, const uint8_t* data, std::size_t size) {
  const std::filesystem::path p = work_folder().path() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return p.string();
}

void start_input() {
  static const bool installed = [] {
    prompt::install_prompt(std::make_shared<SilentPrompt>());
    return true;
  }();
  (void)installed;
  import::reset_import_state();
  import::reset_import_options();
  import::reset_import_window_state();
  import::reset_dump_reader_state();
  import::reset_elrec_coordinate_choices();
  db::reset_reading_records();
  processing::reset_processing_state();
  import::import_readers() = import::ImportReaders{};
  import::install_reading_geometry();
}

int32_t detect_elrec(const std::string& path) { return import::check_elrec_format(path); }

int32_t detect_format(const std::string& path) {
  int32_t code = -1;
  std::string p = path;
  import::check_input_file_format(code, p);
  return code;
}

void scan(const std::string& path, int32_t code) {
  import::import_state().import_file_type = code;
  int32_t first = 0, index = 0, action = import::kScan, owner = 0, status = 0;
  int16_t first_line = 0;
  std::string p = path;
  import::import_ip_file(first, index, p, action, first_line, owner, status);
}

Choice split_choice(const uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  return {data[0], data + 1, size - 1};
}

}  // namespace orvex::fuzz
