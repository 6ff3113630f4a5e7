// The bridge server over the recording API double, for the tests on a private bus. Each
// API call is echoed on standard output as it is made, so a test can follow the session.
#include "dbus/bridge_service.h"
#include "testing/recording_gx.h"

#include <iostream>

int main(int argc, char** argv) {
  qelbridge::testing::RecordingGx api;
  api.catalogue["32633"] = {
      {"WGS 84 / UTM zone 33N", "UTM zone 33N", "Transverse Mercator", "WGS 84", "WGS 84"},
      "PROJCS[\"WGS_1984_UTM_Zone_33N\"]"};
  // Long enough that two callers would overlap if calls were not served one at a time.
  api.call_delay = std::chrono::milliseconds(300);
  api.on_call = [](const std::string& line) { std::cout << "call " << line << std::endl; };
  return qelbridge::run_bridge(argc, argv, api);
}
