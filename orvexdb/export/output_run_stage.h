// What a press of "Output Data" writes, held back until its writer has finished: every
// file the run makes waits beside its target (kestrine::base::ReplacingFileSet), the older
// files it would remove stay, and its end message waits. Only then is the user asked,
// once, about the files already there that the run would replace or remove (the
// writers' own questions ask nothing during a press); Yes puts everything in place and
// shows the end message, No, a refusal or a failure leaves every file as it was and
// writes nothing.
//
// One stage is open for a press at a time; writers reach it through the functions below
// and never hold it, so a writer run outside a press (a test, a command of its own)
// writes and speaks at once as before.
#pragma once

#include "base/replacing_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::output {

class OutputRunStage {
 public:
  explicit OutputRunStage(std::filesystem::path output_folder);
  // Without a put_in_place that was answered Yes, nothing of the run is left: its files
  // are removed, and the folders it made and left empty go too.
  ~OutputRunStage();
  OutputRunStage(const OutputRunStage&) = delete;
  OutputRunStage& operator=(const OutputRunStage&) = delete;

  // The run's files in place once the user agrees to replace what is there: true when
  // they are, with the older files it drops removed and its end messages shown. False
  // when the user answers No (nothing written, no message) or a file cannot be put in
  // place (said, nothing written).
  bool put_in_place();

  // The files made from here on are the writer's: the question names them first.
  void writer_starts();

  // Called through the functions below by the writers of the run.
  // `stale_definition`: a definition that describes an older file of the name the run
  // writes (stale_definition_of), which the question names apart.
  void defer_removal(const std::filesystem::path& file, bool stale_definition = false);
  void hold_end_message(std::string text);
  void made_folder(const std::filesystem::path& folder);

 private:
  std::filesystem::path folder_;
  std::optional<kestrine::base::ReplacingFileSet> files_;
  std::vector<std::filesystem::path> removals_;
  std::vector<std::filesystem::path> stale_definitions_;
  std::vector<std::filesystem::path> made_folders_;
  std::vector<std::string> end_messages_;
  std::size_t files_before_writer_ = 0;
  OutputRunStage* outer_ = nullptr;
};

// The stage of the press running now; none outside a press.
OutputRunStage* open_output_run_stage();

// A run's end message ("Data output complete", "Processing complete" and what follows):
// held by the press's stage until its files are in place, shown at once without one.
void show_output_end_message(const std::string& text);

}  // namespace orvex::output
