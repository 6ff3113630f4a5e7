#include "base/replace_file.h"

#include "base/temp_names.h"

#include <fstream>
#include <system_error>

namespace kestrine::base {

bool replace_file_contents(const std::filesystem::path& target, std::string_view bytes) {
  const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const auto temporary = make_unique_file(folder, ".writing-", ".tmp");
  if (!temporary) return false;
  // The unique file is made private; the result gets the target's permissions, or
  // those of an ordinary new document.
  std::error_code ec;
  const auto status = std::filesystem::status(target, ec);
  const auto perms =
      !ec && std::filesystem::exists(status)
          ? status.permissions()
          : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read;
  bool written = false;
  {
    std::ofstream out(*temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    written = static_cast<bool>(out);
  }
  if (written) std::filesystem::permissions(*temporary, perms, ec);
  if (written) std::filesystem::rename(*temporary, target, ec);
  if (!written || ec) {
    std::filesystem::remove(*temporary, ec);
    return false;
  }
  return true;
}

}  // namespace kestrine::base
