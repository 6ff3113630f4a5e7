// GDAL's command-line tools as an independent writer and reader of the files the display
// tests need; tests skip when the tools are not installed.
#pragma once

#include <cstdio>
#include <string>

namespace orvex::display::testing {

// Output of a command run on paths the test made itself.
inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline bool have_gdal() { return !run("command -v gdal_translate").empty(); }

// gdal_translate with the options from `source` to `target` (both quoted); its messages.
inline std::string gdal_translate(const std::string& options, const std::string& source,
                                  const std::string& target) {
  return run("gdal_translate -q " + options + " '" + source + "' '" + target + "' 2>&1");
}

}  // namespace orvex::display::testing
