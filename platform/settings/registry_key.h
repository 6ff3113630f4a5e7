// An open settings key that closes itself: every path out of a routine, an exception
// included, closes what the routine opened.
#pragma once

#include "settings/registry.h"

#include <cstdint>
#include <utility>

namespace kestrine::settings {

class ScopedKey {
 public:
  ScopedKey() = default;
  explicit ScopedKey(HKey key) : key_(key) {}
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  ScopedKey(ScopedKey&& other) noexcept : key_(other.release()) {}
  ScopedKey& operator=(ScopedKey&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~ScopedKey() { close(); }

  HKey get() const { return key_; }
  explicit operator bool() const { return key_ != 0; }

  // The slot an opening call fills; a key held before is closed first.
  HKey& receive() {
    close();
    return key_;
  }
  void reset(HKey key = 0) {
    close();
    key_ = key;
  }
  // The store's status of the close, or ERROR_SUCCESS when no key was held.
  int32_t close() {
    if (key_ == 0) return ERROR_SUCCESS;
    return reg_close_key(std::exchange(key_, 0));
  }
  HKey release() { return std::exchange(key_, 0); }

 private:
  HKey key_ = 0;
};

}  // namespace kestrine::settings
