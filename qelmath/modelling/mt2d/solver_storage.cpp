#include "modelling/mt2d/solver_storage.h"

#include <memory>
#include <utility>

namespace qel::mt2d {

namespace {
std::unique_ptr<SolverStorage>& held() {
  static std::unique_ptr<SolverStorage> storage = std::make_unique<SolverStorage>();
  return storage;
}
}  // namespace

SolverStorage& solver_storage() { return *held(); }

// Cleared in place, so references to the storage stay valid; the fresh values are built
// on the heap, not the stack.
void reset_solver_storage() { *held() = std::move(*std::make_unique<SolverStorage>()); }

}  // namespace qel::mt2d
