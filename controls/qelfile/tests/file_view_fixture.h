// Files for the file view's tests, and the numerical library bound for their values.
#pragma once

#include "support/qelmath_binding.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace qel {

class FileViewFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(library_.bind()) << library_.error; }
  void TearDown() override { library_.release(); }
  std::string write(const std::string& name, const std::string& bytes) {
    const auto path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Bytes 0, 1, 2, ... 255, 0, 1, ...
  std::string counting(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
  }

  kestrine::testing::ScratchFolder folder_;
  kestrine::testing::QelmathBinding library_;
};

}  // namespace qel
