// Read Name List and Save Name List of the data definitions dialog.
#include "import/definitions/geosoft_definitions_dialog.h"

#include "import/definitions/name_list_file.h"
#include "util/runtime/file_dialogs.h"

#include "base/replace_file.h"
#include "desktop/desktop.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace orvex::import {

namespace {

constexpr const char* kBadFormat = "The file does not appear to have the correct format";

}  // namespace

void GeosoftDefinitionsDialog::read_name_list() {
  const kestrine::paths::KeptFolder folder;
  std::string path;
  int32_t status = 1;
  util::show_open_file_dialog(path, "Name Definition Files|*.nam;*.nam|All files (*.*)|*.*",
                              "Select the Geosoft name definition file to read", 0, status);
  if (status < 0) return;
  const std::string found = kestrine::paths::file_exists(path);
  if (found.empty()) {
    kestrine::prompt::message_box("That file does not exist");
    return;
  }
  std::ifstream in(kestrine::paths::folder_of_path(path) + found, std::ios::binary);
  std::string bytes;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
  if (in.bad() || !in.eof()) {
    kestrine::prompt::message_box(
        "An error occurred while reading the name definitions: the file could not be read");
    return;
  }
  const NameList list = parse_name_list(bytes);
  if (list.outcome == NameList::Outcome::BadFormat) {
    kestrine::prompt::message_box(kBadFormat);
    return;
  }
  apply_name_list(list, working_);
  if (list.outcome == NameList::Outcome::Failed) {
    kestrine::prompt::message_box("An error occurred while reading the name definitions: " +
                                  list.failure);
    return;
  }
  close_editors();
  display_geosoft_names();
  kestrine::prompt::message_box("The names have been read");
}

void GeosoftDefinitionsDialog::save_name_list() {
  const kestrine::paths::KeptFolder folder;
  // The overwrite question is the dialog's own, asked once after the name is settled.
  kestrine::desktop::FileDialogRequest request =
      util::save_dialog_request("", "Name Definition Files (*.nam)|*.nam|All files (*.*)|*.*",
                                "Select the Geosoft name definition file to create", 1, "nam");
  request.confirm_overwrite = false;
  const auto chosen = kestrine::desktop::current_file_dialogs().run(request);
  if (!chosen || chosen->empty() || chosen->front().empty()) return;
  std::string path = chosen->front();
  if (kestrine::paths::file_extension(path).empty()) path += ".nam";
  if (kestrine::desktop::refused_open_database_file(path)) return;
  if (!kestrine::paths::file_exists(path).empty() &&
      !kestrine::prompt::ask_yes_no("That file already, exists, overwrite?"))
    return;
  if (!kestrine::base::replace_file_contents(path, name_list_text(working_, column_count_))) {
    kestrine::prompt::message_box(
        "An error occurred while saving the name definitions: the file could not be written");
    return;
  }
  kestrine::prompt::message_box("The names have been saved");
}

}  // namespace orvex::import
