// The words of the unattended EM commands: the inversion's line, options and names, and
// the names an imported run folder's new database is built from.
#pragma once

#include "base/paths.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::mainwin {

struct InversionWords {
  // The first word: the line number as written.
  std::string line_word;
  int32_t resume = 0;
  int32_t forward_option = 0;
  int32_t previous_model_flag = 0;
  float previous_model_threshold = 0;
  // Empty when not given.
  std::string control_name;
  std::string model_name;
};

// Splits the words after the database: the line number first, then the whole-word
// options RESUME, FORWARD=<one or two digits> and PREVIOUSMODEL=<number> in any order and
// letter case, and the control and model names in that order. Returns the message to
// show when an option's value is not valid.
std::optional<std::string> parse_inversion_words(std::string_view rest, InversionWords& words);

using kestrine::base::file_name_component;

struct ImportedRunNames {
  std::string line;
  std::string project;
  std::string database;
};

// A run folder's control file: the line is the folder's name, the project the control
// file's first line cut at its last "." and then after its last "_"; the database is
// "<project>_<line>.mdb" beside the run folder. No value when a name cannot stand as a
// file name or the folder has no parent.
std::optional<ImportedRunNames> names_for_control_file(std::string_view control_file,
                                                       std::string_view first_line);
// A run folder of a folder list: the line is the folder's name, the project its parent's
// name after its last "_", and the database "<project>_<line>.mdb" in the grandparent.
std::optional<ImportedRunNames> names_for_run_folder(std::string_view folder);

}  // namespace orvex::mainwin
