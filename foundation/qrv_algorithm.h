#pragma once
// Sort and reverse over arrays of pointers, as the engine's template library
// does them: ranges longer than 32 are partitioned (recursing into the smaller
// side), the rest is finished by insertion sort.

#include <cstddef>
#include <utility>

namespace qrv {

inline constexpr std::ptrdiff_t kInsertionSortLimit = 32;

template <typename T, typename Less>
void insertion_sort(T* first, T* last, Less less) {
  for (T* i = first + 1; i < last; ++i) {
    T value = std::move(*i);
    T* j = i;
    for (; j > first && less(value, *(j - 1)); --j) *j = std::move(*(j - 1));
    *j = std::move(value);
  }
}

// Hoare partition around the median of three; answers the split point, every
// element before it not greater than every element from it on.
template <typename T, typename Less>
T* partition(T* first, T* last, Less less) {
  T* mid = first + (last - first) / 2;
  T* back = last - 1;
  if (less(*mid, *first)) std::swap(*mid, *first);
  if (less(*back, *first)) std::swap(*back, *first);
  if (less(*back, *mid)) std::swap(*back, *mid);
  const T pivot = *mid;
  T* i = first - 1;
  T* j = last;
  for (;;) {
    do ++i;
    while (less(*i, pivot));
    do --j;
    while (less(pivot, *j));
    if (i >= j) return j + 1;
    std::swap(*i, *j);
  }
}

// Counts the partitions it makes, for callers that watch the cost.
template <typename T, typename Less>
int sort(T* first, T* last, Less less) {
  int partitions = 0;
  while (last - first > kInsertionSortLimit) {
    T* split = partition(first, last, less);
    ++partitions;
    if (split - first < last - split) {
      partitions += sort(first, split, less);
      first = split;
    } else {
      partitions += sort(split, last, less);
      last = split;
    }
  }
  if (last - first > 1) insertion_sort(first, last, less);
  return partitions;
}

template <typename T>
void reverse(T* first, T* last) {
  while (first < last) {
    --last;
    if (first == last) break;
    std::swap(*first, *last);
    ++first;
  }
}

}  // namespace qrv
