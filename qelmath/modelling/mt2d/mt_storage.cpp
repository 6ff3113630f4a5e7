#include "modelling/mt2d/mt_storage.h"

#include <memory>
#include <utility>

namespace qel::mt2d {

namespace {
// On the heap: the code table alone is about a quarter of a megabyte.
std::unique_ptr<MtStorage>& held() {
  static std::unique_ptr<MtStorage> storage = std::make_unique<MtStorage>();
  return storage;
}
}  // namespace

MtStorage& mt_storage() { return *held(); }

// Cleared in place, so references to the storage stay valid; the fresh values are built
// on the heap, not the stack.
void reset_mt_storage() { *held() = std::move(*std::make_unique<MtStorage>()); }

}  // namespace qel::mt2d
