// The names of the files an export writes. The name of a file the user chose follows
// the save dialogs' rule (paths::with_default_extension): the format's extension is
// added only to a name that has none. Names made from line labels (which come from
// imported files) are made one file name each, and every path built from them is
// checked before anything is written or deleted there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// The default name of a data file: the stem, "_emc" for EM-corrected data, "." and the
// format's extension ("Line_100N_emc.dat").
std::string output_file_name(std::string_view stem, std::string_view extension,
                             bool em_corrected = false);

// A line label in the form file names carry: the zeros after the decimal point, and
// the point itself when nothing follows it, dropped before the direction letter
// (1200.50N gives 1200.5N, 100.00E gives 100E); a label without "." stays as it is.
std::string line_file_form(std::string_view label);

// The label as it may stand in a file or folder name: made one file name (path
// separators, ":", ".." and control characters become "_", base/paths.h) and then put in
// its file form; empty for an empty label.
std::string line_name_file_form(std::string_view name);

// Whether the path lies inside the folder (after "." and ".." and links are resolved).
bool path_inside_folder(const std::filesystem::path& folder, const std::filesystem::path& path);

// Refuses, with OutputError, a path that names the open survey database file: an
// export must never write over it or delete it.
void refuse_survey_database_path(const std::filesystem::path& path);

// The path of a file named from line labels, checked: refused with OutputError when it
// would lie outside the output folder or is the open survey database file.
std::filesystem::path checked_label_path(const std::filesystem::path& output_folder,
                                         const std::filesystem::path& path);

// Where a line's files go: with line folders, the output folder's subfolder named by the
// base file name, created when missing; else the output folder. A folder that would lie
// outside the output folder is refused with OutputError.
std::filesystem::path line_pair_folder(const std::filesystem::path& output_folder,
                                       std::string_view base_file_name, bool line_folders);

// The line folders one export run made, and the older files of lines the run found
// nothing to write for. A folder the run made is removed again when the run leaves it
// empty (a line without data, a run that failed), on every way out; a folder that was
// there before is never touched. An older file of a line without data this run is
// removed only once the run has finished, so a failed run leaves the earlier output as
// it was and a finished one leaves no stale file to pass for its own.
class RunFolders {
 public:
  RunFolders() = default;
  RunFolders(const RunFolders&) = delete;
  RunFolders& operator=(const RunFolders&) = delete;
  // Removes the empty folders the run made.
  ~RunFolders();

  // line_pair_folder, noting each folder this call creates.
  std::filesystem::path line_folder(const std::filesystem::path& output_folder,
                                    std::string_view base_file_name, bool line_folders);
  // Notes a folder the run created itself.
  void made(const std::filesystem::path& folder);
  // An older file this run writes nothing in place of: removed by finish().
  void drop_at_finish(const std::filesystem::path& file);
  // The run ended well: the noted older files are removed (OutputError when one cannot
  // be), then the folders the run made and left empty.
  void finish();
  // The folders the run made and left empty removed, the deepest first; one that holds
  // anything, or cannot be removed, stays.
  void remove_empty_folders() noexcept;

 private:
  std::vector<std::filesystem::path> made_;
  std::vector<std::filesystem::path> stale_;
};

}  // namespace orvex::output
