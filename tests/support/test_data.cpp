#include "test_data.h"

#include <string>
#include <system_error>

namespace kestrine::testing {

const std::filesystem::path& testdata_folder() {
  static const std::filesystem::path folder =
      std::filesystem::path(KESTRINE_TESTDATA_DIR).lexically_normal();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw MissingTestData("test data folder not found: " + folder.string() +
                          " (the real files of other programs belong in shared/testdata beside "
                          "the checkout)");
  return folder;
}

std::filesystem::path testdata(std::string_view relative) {
  const std::filesystem::path p = testdata_folder() / std::filesystem::path(relative);
  std::error_code ec;
  if (!std::filesystem::exists(p, ec)) throw MissingTestData("test data not found: " + p.string());
  return p;
}

}  // namespace kestrine::testing
