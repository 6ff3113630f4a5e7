// Whether the program may change a file or a folder, and which file a name stands for.
#pragma once

#include <filesystem>
#include <vector>

namespace kestrine::base {

// False when the system refuses writing (rights, read-only media) and also when the
// entry carries no write permission for anyone: a file its owner marked read-only stays
// read-only for an administrator too, who would otherwise write it regardless.
bool may_write(const std::filesystem::path& entry);

// The file a name stands for: absolute, its symbolic links followed (as far as they
// lead to something that exists); the name itself when it cannot be resolved.
std::filesystem::path resolved_path(const std::filesystem::path& name);

// How many names (hard links) the file has; 0 when it cannot be told.
unsigned long link_count(const std::filesystem::path& file);

// The names this program's mount table gives the file: the mount points it is bound to
// (a bind mount of the file, which gives it another name but not another link), and the
// name it is bound from, where a mount of its file system shows it. Where the table
// cannot be read, the name itself when the file lies on another file system than its
// folder (it is a mount point). Empty for a file no mount binds.
std::vector<std::filesystem::path> mounted_names(const std::filesystem::path& file);

// The folder a file is in ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& file);

}  // namespace kestrine::base
