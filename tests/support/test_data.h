// The real files other programs wrote, kept beside the checkout in ../shared/testdata.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace kestrine::testing {

// Thrown when the test data is not there; the test fails with its message.
class MissingTestData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The test data folder itself.
const std::filesystem::path& testdata_folder();

// A file or folder of the test data (`relative` as "geosoft-grids/om_float.grd").
// Throws MissingTestData, naming the path, when it does not exist, so that a test needing
// it fails with a clear message instead of passing or skipping unseen.
std::filesystem::path testdata(std::string_view relative);

}  // namespace kestrine::testing
