#include "qelmath_calls/qelmath_calls.h"

#include <dlfcn.h>

namespace kestrine::qelmath {

namespace {

struct Binding {
  QelmathCalls calls;
  void* module = nullptr;
};

Binding& binding() {
  static Binding b;
  return b;
}

// Turns the address dlsym gives into the member's own function pointer type.
template <typename Fn>
bool resolve(void* module, const char* name, Fn& member) {
  void* address = module ? ::dlsym(module, name) : nullptr;
  member = reinterpret_cast<Fn>(address);
  return address != nullptr;
}

}  // namespace

std::vector<std::string> resolve_calls(void* module, QelmathCalls& calls) {
  std::vector<std::string> missing;
#define KESTRINE_QELMATH_RESOLVE(name) \
  if (!resolve(module, #name, calls.name)) missing.emplace_back(#name);
  QELMATH_ROUTINES(KESTRINE_QELMATH_RESOLVE)
#undef KESTRINE_QELMATH_RESOLVE
  return missing;
}

const QelmathCalls& qelmath_calls() { return binding().calls; }

bool bind_qelmath_calls(void* module) {
  Binding& b = binding();
  b.module = module;
  return resolve_calls(module, b.calls).empty();
}

void unbind_qelmath_calls() { binding() = Binding{}; }

void* bound_qelmath_module() { return binding().module; }

}  // namespace kestrine::qelmath
