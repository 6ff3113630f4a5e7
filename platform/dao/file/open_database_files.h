// The files a write at a name the user typed or picked must never land on: every
// database this program has open and the files that belong to it (its backup, the
// engine's journals and shared index, its lock file). A listing, a report or an export
// written over one of them would destroy the survey or the only copy of its earlier
// state, whatever name led there (a symbolic link, a hard link, "..").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrine::dao {

// The backup an open keeps of a database: the folder, the base name and ".bak". A file
// whose own name ends in ".bak" (any case) keeps its whole name and gets ".bak" added,
// so its backup is never the file itself.
std::filesystem::path backup_file_of(const std::filesystem::path& database);

// Both names reach one file: the same device and inode where both exist, so that a hard
// or symbolic link, a "/proc" or ".." name is caught; else the same path once "." and ".."
// and links are resolved.
bool names_one_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The files of the databases this program has open, as their connections name them.
std::vector<std::filesystem::path> open_database_files();

// What `path` is when nothing may be written there: "the open survey database", "the
// backup of the open survey database <database>" (or its write-ahead journal, its
// shared-memory index, its rollback journal, its lock file). Empty when the path is none
// of these. Callers say "The file <path> is " and this.
std::string open_database_file_role(const std::filesystem::path& path);

}  // namespace kestrine::dao
