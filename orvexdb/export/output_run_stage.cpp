#include "export/output_run_stage.h"

#include "export/output_file.h"
#include "export/output_file_names.h"

#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace orvex::output {

namespace {

OutputRunStage* current_stage = nullptr;

std::filesystem::path normal(const std::filesystem::path& p) { return p.lexically_normal(); }

bool listed(const std::vector<std::filesystem::path>& list, const std::filesystem::path& p) {
  return std::find(list.begin(), list.end(), normal(p)) != list.end();
}

}  // namespace

OutputRunStage::OutputRunStage(std::filesystem::path output_folder)
    : folder_(std::move(output_folder)), outer_(current_stage) {
  files_.emplace();
  current_stage = this;
}

OutputRunStage::~OutputRunStage() {
  if (current_stage == this) current_stage = outer_;
  // The set's destruction removes whatever it still holds; the folders the run made are
  // then empty unless something else was put there.
  files_.reset();
  remove_empty_folders(made_folders_);
}

void OutputRunStage::writer_starts() {
  files_before_writer_ = files_ ? files_->targets().size() : 0;
}

void OutputRunStage::defer_removal(const std::filesystem::path& file, bool stale_definition) {
  if (!listed(removals_, file)) removals_.push_back(normal(file));
  if (stale_definition && !listed(stale_definitions_, file))
    stale_definitions_.push_back(normal(file));
}

void OutputRunStage::hold_end_message(std::string text) {
  end_messages_.push_back(std::move(text));
}

void OutputRunStage::made_folder(const std::filesystem::path& folder) {
  if (!listed(made_folders_, folder)) made_folders_.push_back(normal(folder));
}

bool OutputRunStage::put_in_place() {
  if (!files_) return false;
  const std::vector<std::filesystem::path> written = files_->targets();
  const std::size_t before = std::min(files_before_writer_, written.size());
  std::vector<std::filesystem::path> replaced(written.begin() + static_cast<std::ptrdiff_t>(before),
                                              written.end());
  replaced.insert(replaced.end(), written.begin(),
                  written.begin() + static_cast<std::ptrdiff_t>(before));
  for (const std::filesystem::path& file : removals_)
    if (!listed(stale_definitions_, file)) replaced.push_back(file);
  // The question names only files that are there; none there asks nothing.
  if (!ask_replacing_files(folder_, replaced, stale_definitions_)) return false;
  try {
    put_output_files_in_place(*files_);
    for (const std::filesystem::path& file : removals_) {
      // A file the run wrote again is its output, not a stale one.
      if (listed(written, file)) continue;
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) {
        std::filesystem::remove(file, ec);
        if (ec)
          throw OutputError("The file " + file.string() + " cannot be deleted: " + ec.message());
      }
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while outputting the data: ", e);
    return false;
  }
  // Later files of the press (none, as a rule) go in place at once.
  if (current_stage == this) current_stage = outer_;
  for (const std::string& text : end_messages_) kestrine::prompt::message_box(text);
  end_messages_.clear();
  return true;
}

OutputRunStage* open_output_run_stage() { return current_stage; }

void show_output_end_message(const std::string& text) {
  if (OutputRunStage* stage = current_stage) {
    stage->hold_end_message(text);
    return;
  }
  kestrine::prompt::message_box(text);
}

}  // namespace orvex::output
