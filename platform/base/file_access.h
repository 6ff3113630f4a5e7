// Whether the program may change a file or a folder.
#pragma once

#include <filesystem>

namespace kestrine::base {

// False when the system refuses writing (rights, read-only media) and also when the
// entry carries no write permission for anyone: a file its owner marked read-only stays
// read-only for an administrator too, who would otherwise write it regardless.
bool may_write(const std::filesystem::path& entry);

// The folder a file is in ("." for a bare name).
std::filesystem::path folder_of(const std::filesystem::path& file);

}  // namespace kestrine::base
