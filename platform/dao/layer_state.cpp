#include "dao/layer_state.h"

namespace kestrine::dao {

LayerState& layer_state() {
  static LayerState state;
  return state;
}

void reset_layer_state() { layer_state() = LayerState{}; }

}  // namespace kestrine::dao
