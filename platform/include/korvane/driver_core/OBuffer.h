// The framework's growable buffer of bytes or characters.
#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

// Keeps elements in one contiguous vector, filled at the back and consumed from the front;
// pointers from GetData go stale once a call reallocates.
template <typename T>
class OBuffer {
public:
  OBuffer() = default;
  OBuffer(const T* data, std::size_t count) : v_(data, data + count) {}

  T* GetData() { return v_.data(); }
  const T* GetData() const { return v_.data(); }
  std::size_t GetSize() const { return v_.size(); }
  std::size_t GetLength() const { return v_.size(); }
  bool IsEmpty() const { return v_.empty(); }
  // Growth adds zeroed elements; shrinking drops the tail.
  void SetSize(std::size_t count) { v_.resize(count); }
  void Empty() { v_.clear(); }
  // Copies raw bytes, so T must be trivially copyable; data must not point into this buffer, since
  // resize may move it.
  void Append(const T* data, std::size_t count) {
    if (count == 0) return;
    const std::size_t old = v_.size();
    v_.resize(old + count);
    std::memcpy(v_.data() + old, data, count * sizeof(T));
  }
  void Add(const T& value) { v_.push_back(value); }
  // Clamped: removing 5 of 3 elements empties the buffer.
  void RemoveFront(std::size_t count) { v_.erase(v_.begin(), v_.begin() + static_cast<std::ptrdiff_t>(count < v_.size() ? count : v_.size())); }
  T& operator[](std::size_t i) { return v_[i]; }
  const T& operator[](std::size_t i) const { return v_[i]; }
  std::vector<T>& Vector() { return v_; }
  const std::vector<T>& Vector() const { return v_; }

private:
  std::vector<T> v_;
};
