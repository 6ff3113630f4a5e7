// The numerical library as built, loaded by its absolute path and bound to the program-wide
// table for one test; released again at its end. Header only: the test programs that use
// it link the binding and define QELMATH_SO_PATH.
#pragma once

#include "qelmath_calls/qelmath_calls.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kestrine::testing {

class QelmathBinding {
 public:
  // True when the library loaded and every routine was bound; error says why not.
  bool bind() {
    module_ = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
      const char* e = ::dlerror();
      error = e ? e : "the numerical library did not load";
      return false;
    }
    if (!kestrine::qelmath::bind_qelmath_calls(module_)) {
      error = "the numerical library lacks routines of the binding";
      return false;
    }
    return true;
  }
  void release() {
    kestrine::qelmath::unbind_qelmath_calls();
    if (module_) ::dlclose(module_);
    module_ = nullptr;
  }
  std::string error;

 private:
  void* module_ = nullptr;
};

// The library bound for the rest of the process at the first call, as a fuzz target
// needs it for every input; a library that does not bind ends the process with why.
inline void bind_qelmath_for_the_process() {
  static const bool bound = [] {
    QelmathBinding binding;
    if (!binding.bind()) {
      std::fprintf(stderr, "%s\n", binding.error.c_str());
      std::abort();
    }
    return true;
  }();
  (void)bound;
}

}  // namespace kestrine::testing
