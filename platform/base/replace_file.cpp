#include "base/replace_file.h"

#include "base/replacing_file.h"

namespace kestrine::base {

bool replace_file_contents(const std::filesystem::path& target, std::string_view bytes) {
  ReplacingFile file(target);
  return file.is_open() && file.write(bytes) && file.commit();
}

}  // namespace kestrine::base
