// Memory for a large array that is filled soon after it is made (a line's hundred thousand
// records, say): its pages are faulted in on a thread of its own while the caller starts on
// the array's first ones, and given back on one when the array is freed. The first touch of a
// page costs the system more than the caller's work on it: 100 MB of records cost a walk a
// fifth of its time in page faults on its own thread. A smaller array comes from the heap.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kestrine::base {

// Arrays of at least this many bytes are mapped and faulted in beside the caller.
inline constexpr std::size_t kPrefaultThreshold = std::size_t{4} << 20;

// Memory of at least `bytes`, aligned for any type; raises std::bad_alloc. Freed only by
// free_prefaulted with the same size, which first stops and waits for the faulting in.
void* allocate_prefaulted(std::size_t bytes);
void free_prefaulted(void* p, std::size_t bytes) noexcept;

// A container's allocator over allocate_prefaulted: every one is equal to every other.
template <typename T>
struct PrefaultedAllocator {
  using value_type = T;
  PrefaultedAllocator() = default;
  template <typename U>
  PrefaultedAllocator(const PrefaultedAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocate_prefaulted(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { free_prefaulted(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PrefaultedAllocator<U>&) const noexcept {
    return true;
  }
};

// An array of n plain values from allocate_prefaulted, unset until written: unlike a vector
// it writes nothing when made, so no page is touched before its first use.
template <typename T>
class PrefaultedBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

 public:
  PrefaultedBuffer() = default;
  explicit PrefaultedBuffer(std::size_t n)
      : data_(n == 0 ? nullptr : static_cast<T*>(allocate_prefaulted(n * sizeof(T)))), size_(n) {}
  PrefaultedBuffer(const PrefaultedBuffer& other) : PrefaultedBuffer(other.size_) {
    if (size_ > 0) std::memcpy(data_, other.data_, size_ * sizeof(T));
  }
  PrefaultedBuffer(PrefaultedBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  PrefaultedBuffer& operator=(PrefaultedBuffer other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~PrefaultedBuffer() {
    if (data_ != nullptr) free_prefaulted(data_, size_ * sizeof(T));
  }
  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace kestrine::base
