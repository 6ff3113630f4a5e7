// Files for the file view's tests, and the numerical library bound for their values.
#pragma once

#include "qelmath_calls/qelmath_calls.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <string>

namespace qel {

class FileViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << ::dlerror();
    ASSERT_TRUE(kestrine::qelmath::bind_qelmath_calls(module_));
  }
  void TearDown() override {
    kestrine::qelmath::unbind_qelmath_calls();
    if (module_) ::dlclose(module_);
  }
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
  void* module_ = nullptr;
};

}  // namespace qel
