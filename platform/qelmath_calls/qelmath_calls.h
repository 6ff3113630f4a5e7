// The one way the program and the controls call the numerical library: a table of its
// exported routines, each member typed from the library's public header, filled from
// the loaded library by name. Nothing links the library's objects directly, so there is
// only ever one copy of its state: the one in the loaded shared library.
#pragma once

#include "qelmath_calls/qelmath_routines.h"

#include <qelmath.h>

#include <string>
#include <vector>

namespace kestrine::qelmath {

struct QelmathCalls {
#define KESTRINE_QELMATH_MEMBER(name) decltype(&::name) name = nullptr;
  QELMATH_ROUTINES(KESTRINE_QELMATH_MEMBER)
#undef KESTRINE_QELMATH_MEMBER
};

// Fills the table from a library handle (as dlopen gives it). Returns the names that the
// library does not export; their members stay null.
std::vector<std::string> resolve_calls(void* module, QelmathCalls& calls);

// The program-wide table: bound when the program loads the library, cleared when it
// releases it. While nothing is bound every member is null.
const QelmathCalls& qelmath_calls();
// Binds the program-wide table to a loaded library; true when every routine resolved
// (a partial table is kept all the same, so callers check the member they use).
bool bind_qelmath_calls(void* module);
void unbind_qelmath_calls();
// The library handle the table was bound to, or null.
void* bound_qelmath_module();

}  // namespace kestrine::qelmath
