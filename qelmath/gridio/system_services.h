// The library's version and its services that reach the operating system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qel {

struct LibraryVersion {
  int32_t id, major, minor;
};
constexpr LibraryVersion kLibraryVersion{32, 5, 8};

// Hands the command to /bin/sh -c: 0 when it exits with status 0, -1 otherwise.
int32_t run_command(std::string_view command);

// The full path of the first file of that name in the folders of PATH, in their order.
std::optional<std::filesystem::path> find_file_in_path(std::string_view name);

}  // namespace qel
