// KESTRINE_TEST_UNDER_ASAN is defined in a build with AddressSanitizer, whose shadow
// memory takes terabytes of address space before main: a test cannot limit the address
// space there (every mapping of the sanitizer's own would fail).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KESTRINE_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRINE_TEST_UNDER_ASAN 1
#endif
#endif
