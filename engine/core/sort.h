#pragma once
// Sorting and bisection of element arrays, one algorithm for every container.
#include "engine/core/types.h"

namespace Ko {
// Negative when a sorts before b, 0 when equal, positive when after.
using CompareFunc = Int (*)(const void *a, const void *b);

// A compare function with a context, so that typed compare functions and lambdas reach
// the untyped sort without a template instance of the algorithm per type.
struct ElmCompare {
  Int (*call)(const void *context, const void *a, const void *b);
  const void *context;
  Int operator()(const void *a, const void *b) const { return call(context, a, b); }
};

// Wraps a callable taking (const A &, const B &); `compare` must outlive the returned value.
template <typename A, typename B, typename F> ElmCompare MakeCompare(const F &compare) {
  return {[](const void *context, const void *a, const void *b) -> Int {
            return (*static_cast<const F *>(context))(*static_cast<const A *>(a), *static_cast<const B *>(b));
          },
          &compare};
}
ElmCompare MakeCompare(const CompareFunc &compare);

void SortRaw(void *data, Int count, Int elm_size, const ElmCompare &compare);
inline void SortRaw(void *data, Int count, Int elm_size, CompareFunc compare) {
  SortRaw(data, count, elm_size, MakeCompare(compare));
}
template <typename T, typename F> void SortRaw(T *data, Int count, F compare) {
  SortRaw(static_cast<void *>(data), count, Int(sizeof(T)), MakeCompare<T, T>(compare));
}

// Bisection of `count` sorted elements, where order(i) is negative when element i sorts before
// the value, 0 when equal and positive when after. True and the index of an equal element, or
// false and the index where the value would be inserted.
template <typename F> Bool Bisect(Int count, Int &index, F order) {
  UInt low = 0, high = count > 0 ? UInt(count) : 0;
  while (low < high) {
    UInt mid = (low + high) / 2;
    Int r = order(mid);
    if (r < 0) low = mid + 1;
    else if (r > 0) high = mid;
    else {
      index = Int(mid);
      return true;
    }
  }
  index = Int(low);
  return false;
}

// Bisection of a sorted array, compare(element, value), as Bisect.
Bool BinarySearch(const void *data, Int count, Int elm_size, const void *value, Int &index, const ElmCompare &compare);
inline Bool BinarySearch(const void *data, Int count, Int elm_size, const void *value, Int &index, CompareFunc compare) {
  return BinarySearch(data, count, elm_size, value, index, MakeCompare(compare));
}
template <typename T, typename V, typename F>
Bool BinarySearch(const T *data, Int count, const V &value, Int &index, F compare) {
  return Bisect(count, index, [&](UInt i) { return compare(data[i], value); });
}
}  // namespace Ko
