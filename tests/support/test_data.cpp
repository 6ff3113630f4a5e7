#include "test_data.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace kestrine::testing {

std::filesystem::path find_testdata_folder(const char* named) {
  // A clone kept elsewhere than beside the shared folder points at the data through the
  // environment, as the fuzz and sanitizer scripts do; the folder the build was
  // configured with serves otherwise.
  const std::filesystem::path folder =
      std::filesystem::path(named != nullptr && *named != '\0' ? named : KESTRINE_TESTDATA_DIR)
          .lexically_normal();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw MissingTestData("test data folder not found: " + folder.string() +
                          " (the real files of other programs belong in shared/testdata beside "
                          "the checkout; elsewhere, name their folder in KESTRINE_TESTDATA or "
                          "configure with -DKESTRINE_TESTDATA=<folder>)");
  return folder;
}

const std::filesystem::path& testdata_folder() {
  static const std::filesystem::path folder =
      find_testdata_folder(std::getenv("KESTRINE_TESTDATA"));
  return folder;
}

std::filesystem::path testdata(std::string_view relative) {
  const std::filesystem::path p = testdata_folder() / std::filesystem::path(relative);
  std::error_code ec;
  if (!std::filesystem::exists(p, ec)) throw MissingTestData("test data not found: " + p.string());
  return p;
}

}  // namespace kestrine::testing
