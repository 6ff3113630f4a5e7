#include "export/output_file_names.h"

#include "export/output_file.h"
#include "export/output_run_stage.h"

#include "base/paths.h"
#include "base/text.h"
#include "dao/file/open_database_files.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>
#include <utility>

namespace orvex::output {

std::string output_file_name(std::string_view stem, std::string_view extension, bool em_corrected) {
  std::string name(stem);
  if (em_corrected) name += "_emc";
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

std::string line_file_form(std::string_view label) {
  if (label.find('.') == std::string_view::npos) return std::string(label);
  // The direction letter is set aside; a label that ends in anything else has none, and
  // setting its last digit aside would turn 100.00 into 1000.
  std::string letter;
  if (std::isalpha(static_cast<unsigned char>(label.back()))) {
    letter = label.back();
    label.remove_suffix(1);
  }
  std::string number(label);
  while (!number.empty() && number.back() == '0') number.pop_back();
  if (!number.empty() && number.back() == '.') number.pop_back();
  return number + letter;
}

std::string line_name_file_form(std::string_view name) {
  const std::optional<std::string> clean = kestrine::base::file_name_from_label(name);
  return clean ? line_file_form(*clean) : std::string();
}

std::string completion_message(std::string_view done, const std::filesystem::path& folder,
                               std::string_view note) {
  // The output folder is kept with a closing separator; the message names the folder.
  const std::filesystem::path shown = folder.has_filename() ? folder : folder.parent_path();
  std::string text = std::string(done) + "\n\nThe files are in " + shown.string();
  if (!note.empty()) text.append("\n\n").append(note);
  return text;
}

bool path_inside_folder(const std::filesystem::path& folder, const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  const std::filesystem::path relative = full.lexically_relative(base);
  if (relative.empty() || relative == ".") return false;
  const std::string first = relative.begin()->string();
  return first != ".." && relative.is_relative();
}

namespace {

// The file of the folder that the answer names, if it names one.
std::optional<std::filesystem::path> folder_file_of_answer(const std::filesystem::path& folder,
                                                           const std::string& answer) {
  if (const std::optional<std::string> name = kestrine::base::file_name_component(answer))
    return folder / *name;
  // A path: its folder must be the output folder itself, by whatever name. A relative
  // one is taken from the working folder, as a relative output folder is, so that the
  // offered path of such a folder names it.
  const std::filesystem::path typed(answer);
  const std::optional<std::string> name =
      kestrine::base::file_name_component(typed.filename().string());
  if (!name) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::absolute(typed, ec).parent_path();
  if (ec) return std::nullopt;
  if (!std::filesystem::is_directory(parent, ec) ||
      !std::filesystem::equivalent(parent, folder, ec) || ec)
    return std::nullopt;
  return folder / *name;
}

}  // namespace

std::optional<std::filesystem::path> ask_output_folder_file(const std::filesystem::path& folder,
                                                            const std::string& offered) {
  for (;;) {
    const std::optional<std::string> typed =
        kestrine::prompt::input_box("Enter the output file name", "Output File Name", offered);
    if (!typed) return std::nullopt;
    const std::string answer(kestrine::base::trim_blanks(*typed));
    if (answer.empty()) return std::nullopt;
    // A folder or ".." in the answer would write elsewhere than the end message says.
    const std::optional<std::filesystem::path> path = folder_file_of_answer(folder, answer);
    if (!path) {
      kestrine::prompt::message_box("\"" + answer + "\" is not a file name in the output folder");
      continue;
    }
    const std::string role = kestrine::dao::open_database_file_role(*path);
    if (!role.empty()) {
      kestrine::prompt::message_box("The file " + path->string() + " is " + role +
                                    ": choose another name");
      continue;
    }
    return path;
  }
}

namespace {

// The files of the list that are there, each once and none of `not_these`.
std::vector<std::filesystem::path> files_there(
    const std::vector<std::filesystem::path>& files,
    const std::vector<std::filesystem::path>& not_these) {
  std::vector<std::filesystem::path> there;
  for (const std::filesystem::path& f : files) {
    std::error_code ec;
    if (std::filesystem::exists(f, ec) && std::find(there.begin(), there.end(), f) == there.end() &&
        std::find(not_these.begin(), not_these.end(), f) == not_these.end())
      there.push_back(f);
  }
  return there;
}

// "the file <first>" relative to the folder, and the count of the others.
std::string first_and_more(const std::filesystem::path& folder,
                           const std::vector<std::filesystem::path>& there, std::size_t& more) {
  std::filesystem::path shown = there.front().lexically_relative(folder);
  if (shown.empty() || *shown.begin() == "..") shown = there.front();
  more = there.size() - 1;
  return "the file " + shown.generic_string();
}

std::string more_files(std::size_t more) {
  return std::to_string(more) + (more == 1 ? " more file" : " more files");
}

}  // namespace

bool confirm_replacing_files(const std::filesystem::path& folder,
                             const std::vector<std::filesystem::path>& files,
                             const std::vector<std::filesystem::path>& stale) {
  // A press asks once, when its run has finished, about every file the run made or
  // drops: the files are not in place before then.
  if (open_output_run_stage() != nullptr) return true;
  return ask_replacing_files(folder, files, stale);
}

bool ask_replacing_files(const std::filesystem::path& folder,
                         const std::vector<std::filesystem::path>& files,
                         const std::vector<std::filesystem::path>& stale) {
  const std::vector<std::filesystem::path> there = files_there(files, {});
  const std::vector<std::filesystem::path> stale_there = files_there(stale, there);
  if (there.empty() && stale_there.empty()) return true;
  std::string text = "The output folder already holds ";
  std::size_t replaced_more = 0;
  if (!there.empty()) {
    text += first_and_more(folder, there, replaced_more);
    if (stale_there.empty())
      return kestrine::prompt::ask_yes_no(
          text + (replaced_more == 0 ? ", which this export would replace. Replace it?"
                                     : " and " + more_files(replaced_more) +
                                           " this export would replace. Replace them?"));
    text += replaced_more == 0
                ? ", which this export would replace, and "
                : " and " + more_files(replaced_more) + " this export would replace, and ";
  }
  std::size_t stale_more = 0;
  text += first_and_more(folder, stale_there, stale_more);
  text += stale_more == 0 ? ", which describes an older file of that name and which this export "
                            "would remove"
                          : " and " + more_files(stale_more) +
                                " that describe older files of those names, which this export "
                                "would remove";
  const bool one = there.size() + stale_there.size() == 1;
  text += there.empty() ? (one ? ". Remove it?" : ". Remove them?") : ". Replace them?";
  return kestrine::prompt::ask_yes_no(text);
}

std::filesystem::path definition_file_of(const std::filesystem::path& data) {
  std::string p = data.string();
  p.replace(p.size() < 3 ? 0 : p.size() - 3, 3, "dfn");
  return p;
}

std::optional<std::filesystem::path> stale_definition_of(const std::filesystem::path& data) {
  std::string extension = data.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".dat") return std::nullopt;
  return definition_file_of(data);
}

void remove_stale_definition(const std::filesystem::path& data) {
  const std::optional<std::filesystem::path> definition = stale_definition_of(data);
  if (!definition) return;
  refuse_survey_database_path(*definition);
  // A press names it apart in its one question, as a file it would remove.
  if (OutputRunStage* stage = open_output_run_stage()) {
    stage->defer_removal(*definition, true);
    return;
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(*definition, ec)) remove_output_file(*definition);
}

void refuse_survey_database_path(const std::filesystem::path& path) {
  const std::string role = kestrine::dao::open_database_file_role(path);
  if (!role.empty()) throw OutputError("The output file " + path.string() + " is " + role);
}

std::filesystem::path checked_label_path(const std::filesystem::path& output_folder,
                                         const std::filesystem::path& path) {
  if (!path_inside_folder(output_folder, path))
    throw OutputError("The output file " + path.string() +
                      " does not lie inside the output folder");
  refuse_survey_database_path(path);
  return path;
}

std::filesystem::path line_pair_folder(const std::filesystem::path& output_folder,
                                       std::string_view base_file_name, bool line_folders) {
  if (!line_folders) return output_folder;
  const std::filesystem::path folder = output_folder / std::string(base_file_name);
  if (base_file_name.empty() || !path_inside_folder(output_folder, folder) ||
      folder.lexically_normal() == output_folder.lexically_normal())
    throw OutputError("The line folder \"" + std::string(base_file_name) +
                      "\" does not lie inside the output folder");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec)
    throw OutputError("The folder " + folder.string() + " cannot be created: " + ec.message());
  return folder;
}

RunFolders::~RunFolders() { remove_empty_folders(); }

std::filesystem::path RunFolders::line_folder(const std::filesystem::path& output_folder,
                                              std::string_view base_file_name, bool line_folders) {
  if (!line_folders) return line_pair_folder(output_folder, base_file_name, false);
  // The levels that are not there yet, the deepest first, are the ones this call makes.
  std::vector<std::filesystem::path> missing;
  std::error_code ec;
  for (std::filesystem::path p = (output_folder / std::string(base_file_name)).lexically_normal();
       !p.empty() && !std::filesystem::exists(p, ec) && !ec; p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  const std::filesystem::path folder = line_pair_folder(output_folder, base_file_name, true);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) made(*it);
  return folder;
}

void RunFolders::made(const std::filesystem::path& folder) {
  const std::filesystem::path p = folder.lexically_normal();
  // Its files wait beside their targets until the press puts them in place: the press
  // removes the folder when they never arrive.
  if (OutputRunStage* stage = open_output_run_stage()) stage->made_folder(p);
  if (std::find(made_.begin(), made_.end(), p) == made_.end()) made_.push_back(p);
}

void RunFolders::drop_at_finish(const std::filesystem::path& file) {
  if (std::find(stale_.begin(), stale_.end(), file) == stale_.end()) stale_.push_back(file);
}

void RunFolders::finish() {
  for (const std::filesystem::path& file : stale_) {
    refuse_survey_database_path(file);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) remove_output_file(file);
  }
  stale_.clear();
  remove_empty_folders();
}

void remove_empty_folders(std::vector<std::filesystem::path> folders) noexcept {
  // Deepest first: a parent the run made empties only when its made children go.
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  for (const std::filesystem::path& folder : folders) {
    std::error_code ec;
    // remove() takes a folder only when it is empty; anything in it keeps it.
    if (std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec) && !ec)
      std::filesystem::remove(folder, ec);
  }
}

void RunFolders::remove_empty_folders() noexcept {
  output::remove_empty_folders(std::move(made_));
  made_.clear();
}

namespace {

// Whether the name holds the labels as they stand: none of their characters was changed
// or dropped on the way to it.
bool name_holds_labels(std::string_view rx, std::string_view tx, std::string_view made) {
  const std::string one(rx);
  return made == "Line_" + one || made == one || made == "Rx" + one + "_Tx" + std::string(tx);
}

}  // namespace

void LineFileNames::expect(std::string_view rx_line, std::string_view tx_line,
                           const std::string& made) {
  const bool exact = name_holds_labels(rx_line, tx_line, made);
  const auto [it, first] = owners_.try_emplace(made, Owner{Labels(rx_line, tx_line), exact});
  if (!first && exact && !it->second.exact) it->second = Owner{Labels(rx_line, tx_line), true};
  used_.insert(made);
}

std::string LineFileNames::name(std::string_view rx_line, std::string_view tx_line,
                                const std::string& made) {
  Labels labels(rx_line, tx_line);
  if (const auto given = given_.find(labels); given != given_.end()) return given->second;
  const auto owner = owners_.find(made);
  const bool own = owner != owners_.end() ? owner->second.labels == labels : used_.count(made) == 0;
  std::string name = made;
  for (int32_t n = 2; !own && used_.count(name) != 0; ++n) name = made + "_" + std::to_string(n);
  used_.insert(name);
  if (name != made) renamed_.emplace(name, labels);
  given_.emplace(std::move(labels), name);
  return name;
}

void LineFileNames::wrote(const std::string& name) {
  const auto renamed = renamed_.find(name);
  if (renamed == renamed_.end()) return;
  noted_.emplace_back(renamed->second, name);
  renamed_.erase(renamed);
}

std::string LineFileNames::renamed_note() const {
  if (noted_.empty()) return {};
  std::string note =
      "Lines whose labels make the file name of another line were written under names of "
      "their own:";
  for (const auto& [labels, name] : noted_) {
    const std::string line = labels.first == labels.second
                                 ? labels.first
                                 : "Rx " + labels.first + " Tx " + labels.second;
    note += "\n\"" + line + "\" as " + name;
  }
  return note;
}

std::string LineFileNames::closing_message(std::string_view done,
                                           const std::filesystem::path& folder) const {
  return completion_message(done, folder, renamed_note());
}

std::string unlabelled_line_refusal(kestrine::dao::Recordset& pairs) {
  std::string refusal;
  for (; refusal.empty() && !pairs.IsEOF(); pairs.MoveNext()) {
    const bool rx_null = pairs.Fields("RxLine").value().is_null();
    if (!rx_null && !pairs.Fields("TxLine").value().is_null()) continue;
    const char* side = rx_null ? "RxLineNumber" : "TxLineNumber";
    const kestrine::dao::Value number = pairs.Fields(side).value();
    refusal = std::string("Readings of ") + (rx_null ? "Rx" : "Tx") + " line number " +
              (number.is_null() ? std::string("(none)") : number.as_text()) + " have no " +
              (rx_null ? "Rx" : "Tx") +
              " line label, and no file can be named for them: give them a line label, or "
              "untick them, and output again";
  }
  pairs.MoveFirst();
  return refusal;
}

void expect_line_pairs(
    LineFileNames& names, kestrine::dao::Recordset& pairs,
    const std::function<std::string(const std::string& rx, const std::string& tx)>& name_of) {
  for (; !pairs.IsEOF(); pairs.MoveNext()) {
    const kestrine::dao::Value rx = pairs.Fields("RxLine").value();
    const kestrine::dao::Value tx = pairs.Fields("TxLine").value();
    if (rx.is_null() || tx.is_null()) continue;
    names.expect(rx.as_text(), tx.as_text(), name_of(rx.as_text(), tx.as_text()));
  }
  pairs.MoveFirst();
}

std::vector<std::string> planned_line_names(
    const LineFileNames& names, kestrine::dao::Recordset& pairs,
    const std::function<std::string(const std::string& rx, const std::string& tx)>& name_of) {
  LineFileNames planned = names;
  std::vector<std::string> given;
  for (; !pairs.IsEOF(); pairs.MoveNext()) {
    const std::string rx = pairs.Fields("RxLine").value().as_text();
    const std::string tx = pairs.Fields("TxLine").value().as_text();
    given.push_back(planned.name(rx, tx, name_of(rx, tx)));
  }
  pairs.MoveFirst();
  return given;
}

}  // namespace orvex::output
