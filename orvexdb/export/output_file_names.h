// The names of the files an export writes. The name of a file the user chose follows
// the save dialogs' rule (paths::with_default_extension): the format's extension is
// added only to a name that has none. Names made from line labels (which come from
// imported files) are made one file name each, and every path built from them is
// checked before anything is written or deleted there.
#pragma once

#include "dao/dao.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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

// A run's end message: `done` (the system's own words), then the folder the files went
// to, so that a run into a folder the user did not mean says so, then `note` where there
// is one.
std::string completion_message(std::string_view done, const std::filesystem::path& folder,
                               std::string_view note = {});

// Whether the path lies inside the folder (after "." and ".." and links are resolved).
bool path_inside_folder(const std::filesystem::path& folder, const std::filesystem::path& path);

// Asks "Enter the output file name" for a file of the output folder, offering `offered`
// (a file name, or a path in the folder); none when the user cancels or answers nothing.
// The answer names a file of the output folder: a plain file name, or a path whose
// folder is the output folder itself (as an offered path is). Anything else (another
// folder, "..", a subfolder), the open survey database or one of its own files is refused
// with a message, and
// the question asked again.
std::optional<std::filesystem::path> ask_output_folder_file(const std::filesystem::path& folder,
                                                            const std::string& offered);

// Asks before a run replaces files that were in the output folder before its press (an
// export of another format that gives the same names, or the user's own): the first that
// is there is named, and how many more. `stale` are the side files of older files the run
// replaces (stale_definition_of), which the run removes: those there are named and
// counted apart. True when none is there or the user answers Yes; No keeps them all, and
// the run writes nothing. During a press (output_run_stage.h) it asks nothing and is
// true: the press asks once, about every file its run made or drops.
bool confirm_replacing_files(const std::filesystem::path& folder,
                             const std::vector<std::filesystem::path>& files,
                             const std::vector<std::filesystem::path>& stale = {});
// The question itself, asked whether or not a press is running.
bool ask_replacing_files(const std::filesystem::path& folder,
                         const std::vector<std::filesystem::path>& files,
                         const std::vector<std::filesystem::path>& stale = {});

// The ASEG GDF definition file of a data file: the path with its last three characters
// replaced by "dfn" ("Line_100N.dat" gives "Line_100N.dfn").
std::filesystem::path definition_file_of(const std::filesystem::path& data);

// The definition an ASEG GDF export wrote beside a ".dat" file of the name that an export
// without definitions now writes: it describes the older file, not the new one, so that
// export asks about it with the files it replaces and removes it once its own file is in
// place (remove_stale_definition). None for a name not ending in ".dat".
std::optional<std::filesystem::path> stale_definition_of(const std::filesystem::path& data);

// Removes the stale definition of the data file just put in place, when there is one
// (OutputError when it cannot be removed).
void remove_stale_definition(const std::filesystem::path& data);

// Refuses, with OutputError, a path that names the open survey database file or one of
// its own files (its backup, journals, lock file; dao/file/open_database_files.h): an export
// must never write over them or delete them. Every OutputFile asks it of its path.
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
// The folders that are empty removed, the deepest first; one that holds anything, or
// cannot be removed, stays.
void remove_empty_folders(std::vector<std::filesystem::path> folders) noexcept;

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

// The names of a run's line files and folders, one for each line pair. Labels that differ
// only where a file name cannot hold them ("a_b", "a:b", "a\b"), or only in what their
// file form drops ("100.00N", "100N"), make one name, and each such pair would write over
// the files of the one before. The name goes to the pair whose labels stand in it as they
// are (else to the first pair that has it); every other pair of that name gets it
// followed by "_2", "_3" and so on, the first that no pair of the run has. A name only
// one pair makes never changes.
class LineFileNames {
 public:
  // Notes a pair of the run and the name its labels make, before the run names any, so
  // that the name goes to the pair whose labels it holds and no number takes the name
  // of a pair still to come.
  void expect(std::string_view rx_line, std::string_view tx_line, const std::string& made);
  // The pair's name in this run: `made` (the name its labels make), or `made` with a
  // number when another pair of the run has it. A pair named again keeps its name.
  std::string name(std::string_view rx_line, std::string_view tx_line, const std::string& made);
  // Notes that the pair given `name` wrote its files: the closing message names it when
  // it was renamed.
  void wrote(const std::string& name);
  // The run's closing message: completion_message for `done` and the output folder and,
  // when a pair that wrote its files was renamed, a note naming each such line and its
  // name.
  std::string closing_message(std::string_view done, const std::filesystem::path& folder) const;
  // That note alone; empty when no such pair was renamed.
  std::string renamed_note() const;

 private:
  using Labels = std::pair<std::string, std::string>;
  struct Owner {
    Labels labels;
    bool exact = false;
  };
  std::map<std::string, Owner> owners_;
  std::map<Labels, std::string> given_;
  std::set<std::string> used_;
  // The renamed pairs by their names; those that wrote their files, in the run's order.
  std::map<std::string, Labels> renamed_;
  std::vector<std::pair<Labels, std::string>> noted_;
};

// The refusal of a run of all lines whose line-pair query (RxLine, RxLineNumber, TxLine,
// TxLineNumber) holds a pair with a Null label: such a line names no file or folder and
// selects no reading, and would end the run part-way. It names the line by its numbers;
// empty when every pair has its labels. The query is back on its first row.
std::string unlabelled_line_refusal(kestrine::dao::Recordset& pairs);

// LineFileNames::expect for every row of a line-pair query (its RxLine and TxLine), each
// named by `name_of(rx, tx)`; the query is back on its first row. A row with a Null
// label is left for the run to report.
void expect_line_pairs(
    LineFileNames& names, kestrine::dao::Recordset& pairs,
    const std::function<std::string(const std::string& rx, const std::string& tx)>& name_of);

// The names the run will give the rows of its line-pair query, in their order, each as
// LineFileNames::name gives `name_of(rx, tx)`, on a copy of `names` (the run names its
// lines itself): for the question before it replaces files already there. The query is
// back on its first row; its labels were checked (unlabelled_line_refusal).
std::vector<std::string> planned_line_names(
    const LineFileNames& names, kestrine::dao::Recordset& pairs,
    const std::function<std::string(const std::string& rx, const std::string& tx)>& name_of);

}  // namespace orvex::output
