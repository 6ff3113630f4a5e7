// Every test starts from a fresh state: the test main runs the registered reset hooks
// and puts the C locale back before each test, so tests pass in any order and in one
// process. Each test folder registers the reset of the state its code keeps, e.g.
//   const bool kHook = kestrine::testing::add_reset_hook([] { qel::reset_library_state(); });
#pragma once

#include <functional>

namespace kestrine::testing {

using ResetHook = std::function<void()>;

// Adds a hook run (in the order added) by fresh_state(). Returns true, so that it can
// initialise a namespace-scope constant.
bool add_reset_hook(ResetHook hook);

// The C locale for the C and C++ libraries, then every registered hook.
void fresh_state();

// The C locale for the C and C++ libraries ('.' as the decimal point).
void use_c_locale();

}  // namespace kestrine::testing
