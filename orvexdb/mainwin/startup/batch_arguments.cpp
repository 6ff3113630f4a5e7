#include "mainwin/startup/batch_arguments.h"

#include "eminv/run_folder/run_line_label.h"

#include "base/text.h"

#include <charconv>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> words_of(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The value of "NAME=value" when the word is that option (any letter case).
std::optional<std::string> option_value(const std::string& word, std::string_view name) {
  const std::string upper = kestrine::base::ascii_upper(word);
  if (upper.size() <= name.size() || upper.compare(0, name.size(), name) != 0 ||
      upper[name.size()] != '=')
    return std::nullopt;
  return word.substr(name.size() + 1);
}

template <class T>
bool whole_number_text(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::string after_last(std::string_view text, char mark) {
  const size_t at = text.rfind(mark);
  return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

std::optional<ImportedRunNames> joined(const fs::path& folder, std::string_view project,
                                       std::string_view line) {
  auto p = file_name_component(project);
  auto l = file_name_component(line);
  if (!p || !l || folder.empty()) return std::nullopt;
  return ImportedRunNames{*l, *p, (folder / (*p + "_" + *l + ".mdb")).string()};
}

// The folder without a trailing separator, "." and ".." resolved in the text.
fs::path plain_folder(std::string_view folder) {
  fs::path p = fs::path(std::string(folder)).lexically_normal();
  if (!p.has_filename()) p = p.parent_path();
  return p;
}

}  // namespace

std::optional<std::string> parse_inversion_words(std::string_view rest, InversionWords& words) {
  words = InversionWords{};
  std::vector<std::string> names;
  bool first = true;
  for (const std::string& word : words_of(rest)) {
    if (first) {
      words.line_word = word;
      first = false;
    } else if (kestrine::base::ascii_upper(word) == "RESUME") {
      words.resume = 1;
    } else if (auto forward = option_value(word, "FORWARD")) {
      int32_t value = 0;
      if (forward->size() > 2 || !whole_number_text(*forward, value) || value < 0)
        return std::string("The specified forward model option is invalid");
      words.forward_option = value;
    } else if (auto previous = option_value(word, "PREVIOUSMODEL")) {
      float value = 0;
      if (!whole_number_text(*previous, value))
        return std::string("The specified previous model threshold is not valid");
      words.previous_model_threshold = value;
      words.previous_model_flag = 1;
    } else {
      names.push_back(word);
    }
  }
  if (!names.empty()) words.control_name = names[0];
  if (names.size() > 1) words.model_name = names[1];
  return std::nullopt;
}

std::optional<ImportedRunNames> names_for_control_file(std::string_view control_file,
                                                       std::string_view first_line) {
  std::error_code ec;
  const fs::path file = fs::absolute(fs::path(std::string(control_file)), ec);
  const fs::path run = plain_folder(file.parent_path().string());
  return joined(run.parent_path(), eminv::line_label_from_title(first_line),
                run.filename().string());
}

std::optional<ImportedRunNames> names_for_run_folder(std::string_view folder) {
  const fs::path run = plain_folder(folder);
  const fs::path parent = run.parent_path();
  return joined(parent.parent_path(), after_last(parent.filename().string(), '_'),
                run.filename().string());
}

}  // namespace orvex::mainwin
