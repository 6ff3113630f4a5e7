// Each test starts from a fresh state of the platform layers.
#include "dao/layer_state.h"
#include "gx/gx_api.h"
#include "support/fresh_state.h"

namespace {
const bool kFreshLayers = kestrine::testing::add_reset_hook([] {
  kestrine::dao::reset_layer_state();
  kestrine::gx::reset_gx_state();
});
}  // namespace
