// Where the bridge answers on the per-user session bus.
#pragma once

namespace qelbridge {

inline constexpr const char* kBusName = "org.kestrine.Qelbridge";
inline constexpr const char* kObjectPath = "/Qelbridge";
inline constexpr const char* kInterface = "org.kestrine.Qelbridge";

}  // namespace qelbridge
