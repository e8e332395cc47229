// A first-in first-out ring of fixed capacity for the caption queues: its storage is
// allocated once (when the capacity is set), so queuing and taking out allocate nothing.
#pragma once

#include <cstddef>
#include <vector>

template <typename T>
class KDR7CCRing {
 public:
  explicit KDR7CCRing(size_t capacity = 0) { SetCapacity(capacity); }

  // Keeps the newest elements that fit in the new capacity.
  void SetCapacity(size_t capacity) {
    std::vector<T> data(capacity);
    const size_t keep = mSize < capacity ? mSize : capacity;
    for (size_t i = 0; i < keep; ++i) data[i] = (*this)[mSize - keep + i];
    mData.swap(data);
    mHead = 0;
    mSize = keep;
  }
  size_t capacity() const { return mData.size(); }
  size_t size() const { return mSize; }
  bool empty() const { return mSize == 0; }
  bool full() const { return mSize == mData.size(); }
  T& operator[](size_t i) { return mData[(mHead + i) % mData.size()]; }
  const T& operator[](size_t i) const { return mData[(mHead + i) % mData.size()]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  // False (nothing changed) when the ring is full.
  bool push_back(const T& value) {
    if (full()) return false;
    mData[(mHead + mSize) % mData.size()] = value;
    ++mSize;
    return true;
  }
  void pop_front(size_t count = 1) {
    if (count > mSize) count = mSize;
    if (!mData.empty()) mHead = (mHead + count) % mData.size();
    mSize -= count;
  }
  void clear() {
    mHead = 0;
    mSize = 0;
  }

 private:
  std::vector<T> mData;
  size_t mHead = 0;
  size_t mSize = 0;
};
