#include "modelling/rhoplus/rhoplus_state.h"

#include <memory>

namespace qel::rhoplus {
namespace {

// Large enough (several MB) to keep off the stack and out of static initialisation order.
std::unique_ptr<RhoPlusState>& holder() {
  static std::unique_ptr<RhoPlusState> s = std::make_unique<RhoPlusState>();
  return s;
}

}  // namespace

RhoPlusState& rhoplus_state() { return *holder(); }

void reset_rhoplus_state() { holder() = std::make_unique<RhoPlusState>(); }

}  // namespace qel::rhoplus
