// The projection bridge server as shipped: the Geosoft API is not installed on this
// platform, so every answer fails with the API's own message.
#include "dbus/bridge_service.h"
#include "gx/gx_api.h"

int main(int argc, char** argv) {
  kestrine::gx::NotInstalledGx api;
  return qelbridge::run_bridge(argc, argv, api);
}
