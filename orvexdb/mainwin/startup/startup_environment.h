// The program-wide environment prepared once at start-up (Fennick_Init): the login name,
// the settings store, the folders, the numerical library, the screen metrics, the
// single-precision epsilon and the locale's decimal character.
#pragma once

#include <cstdint>

namespace orvex::mainwin {

struct StartupEnvironment {
  // 0 until the first run has finished, then 1.
  int32_t environment_initialised = 0;
  float single_precision_epsilon = 0;
  char locale_decimal_char = '.';
  // "," when the decimal character is ".", "." when it is ",".
  char locale_comma_char = ',';
};

StartupEnvironment& startup_environment();
void reset_startup_environment();

// Runs once per process; a second call only logs "Fennick_Init: 1". Every step ignores
// its own failure. status is 0 after a full run.
void Fennick_Init(int32_t& status);

// 2 to the power -23, found as the platform did: halve from 1 while 1 + e is above 1 in
// single precision, then double once.
float find_single_precision_epsilon();

}  // namespace orvex::mainwin
