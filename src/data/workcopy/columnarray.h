#pragma once
// The growable array behind each column of the working copy (datastore.h): the part of
// std::vector's interface the column store uses, for plain values, without the costs that
// showed when lists of 100,000 rows and more were loaded (profiled; see bench/):
//  - std::vector copies all its elements into new memory whenever it grows, and once more when
//    it is shrunk to size after loading, and every copy touches fresh pages. Large arrays here
//    are mapped from the system and grow and shrink by remapping: pages move, nothing is
//    copied, and each page is touched once.
//  - std::vector hands every copy to the C library's memmove. Loading appends about a million
//    short texts per 100,000 rows; where that function uses AVX-512, the calls interleaved with
//    SQLite's reading of floating-point values made the whole load a quarter slower. Texts are
//    appended here with a plain loop.
// T must be trivially copyable.
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

template <class T>
class TColumnArray {
  static_assert(std::is_trivially_copyable_v<T>, "a column array holds plain values");

public:
  using value_type = T;

  TColumnArray() = default;
  TColumnArray(const TColumnArray& other) { insert(end(), other.begin(), other.end()); }
  TColumnArray(TColumnArray&& other) noexcept { swap(other); }
  TColumnArray& operator=(TColumnArray other) noexcept {
    swap(other);
    return *this;
  }
  ~TColumnArray() { release(); }

  void swap(TColumnArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(mapBytes_, other.mapBytes_);
  }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  void clear() { size_ = 0; }
  void reserve(size_t n) {
    if (n > capacity_) reallocate(n);
  }
  void push_back(const T& v) {
    const T value = v;  // v may lie in this array, which growing moves
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = value;
  }
  void resize(size_t n) { resize(n, T()); }
  void resize(size_t n, const T& v) {
    const T value = v;
    if (n > capacity_) grow(n);
    for (size_t i = size_; i < n; ++i) data_[i] = value;
    size_ = n;
  }
  // Appends [first, last), which must not lie in this array; `pos` must be end().
  T* insert(T* pos, const T* first, const T* last) {
    (void)pos;
    const size_t count = size_t(last - first);
    if (size_ + count > capacity_) grow(size_ + count);
    T* out = data_ + size_;
    for (size_t i = 0; i < count; ++i) out[i] = first[i];
    size_ += count;
    return out;
  }
  void shrink_to_fit() {
    if (capacity_ > size_) reallocate(size_);
  }

private:
  // Arrays from this size on are mapped. (The C library maps large blocks too and remaps them
  // when they grow, but once a large block has been freed it serves blocks of that size from
  // its heap, where growing copies.)
  static constexpr size_t kMapFrom = 128 * 1024;

  void grow(size_t need) {
    size_t n = capacity_ ? capacity_ * 2 : 16;
    if (n < need) n = need;
    reallocate(n);
  }

  void reallocate(size_t n) {
    const size_t bytes = n * sizeof(T);
#if defined(__linux__)
    if (mapBytes_ || bytes >= kMapFrom) {
      remap(bytes);
      return;
    }
#endif
    if (n == 0) {
      std::free(data_);
      data_ = nullptr;
      capacity_ = 0;
      return;
    }
    void* p = std::realloc(data_, bytes);
    if (!p) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    capacity_ = n;
  }

#if defined(__linux__)
  void remap(size_t bytes) {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t length = ((bytes ? bytes : 1) + page - 1) / page * page;
    if (mapBytes_) {
      if (length != mapBytes_) {
        void* p = mremap(data_, mapBytes_, length, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        mapBytes_ = length;
      }
    } else {
      void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      T* mapped = static_cast<T*>(p);
      for (size_t i = 0; i < size_; ++i) mapped[i] = data_[i];
      std::free(data_);
      data_ = mapped;
      mapBytes_ = length;
    }
    capacity_ = mapBytes_ / sizeof(T);
  }
#endif

  void release() {
#if defined(__linux__)
    if (mapBytes_) {
      munmap(data_, mapBytes_);
      return;
    }
#endif
    std::free(data_);
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t mapBytes_ = 0;  // length of the mapping; 0 while the array is on the heap
};
