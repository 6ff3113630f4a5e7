// The real files other programs wrote, kept beside the checkout in ../shared/testdata, or
// in the folder KESTRINE_TESTDATA names.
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

// The test data folder itself: the one KESTRINE_TESTDATA names, else the one the build was
// configured with.
const std::filesystem::path& testdata_folder();
// The folder `named` gives (null or empty: the configured one); throws MissingTestData,
// naming where it looked and how to point elsewhere, when it is no folder.
std::filesystem::path find_testdata_folder(const char* named);

// A file or folder of the test data (`relative` as "geosoft-grids/om_float.grd").
// Throws MissingTestData, naming the path, when it does not exist, so that a test needing
// it fails with a clear message instead of passing or skipping unseen.
std::filesystem::path testdata(std::string_view relative);

}  // namespace kestrine::testing
