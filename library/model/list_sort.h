#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace list_sort_detail {

template <typename T, typename Compare>
bool InOrder(const std::vector<T>& items, int left, int right, const Compare& compare)
{
    for (int i = left; i < right; ++i)
        if (compare(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(i + 1)]) > 0)
            return false;
    return true;
}

template <typename T, typename Compare>
void QuickSort(std::vector<T>& items, int left, int right, const Compare& compare)
{
    while (left < right) {
        int i = left;
        int j = right;
        const T pivot = items[static_cast<std::size_t>((left + right) / 2)];
        while (i <= j) {
            while (i < right && compare(items[static_cast<std::size_t>(i)], pivot) < 0)
                ++i;
            while (j > left && compare(items[static_cast<std::size_t>(j)], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part so the depth stays logarithmic.
        if (j - left < right - i) {
            if (left < j)
                QuickSort(items, left, j, compare);
            left = i;
        } else {
            if (i < right)
                QuickSort(items, i, right, compare);
            right = j;
        }
    }
}

}  // namespace list_sort_detail

// The class library's list sort: a quicksort over a range of the list that never leaves the
// range. The model's comparators treat similar names as equal, so they are not strict weak
// orders (a ~ b and b ~ c do not give a ~ c); std::sort may then read past the range, this sort
// only gives an order that is as good as the comparator. `compare(a, b)` answers negative, zero
// or positive. Not stable. A range whose neighbours are all in order is left as it is, after one
// comparison a pair: the theater sorts its album list again each time the navigation history
// takes the window's state, mostly while the list is in order already, and the quicksort still
// compared about n log n pairs of it, each through the fuzzy artist comparison.
template <typename T, typename Compare>
void BoundsSafeQuickSort(std::vector<T>& items, int left, int right, const Compare& compare)
{
    if (!list_sort_detail::InOrder(items, left, right, compare))
        list_sort_detail::QuickSort(items, left, right, compare);
}

template <typename T, typename Compare>
void BoundsSafeQuickSort(std::vector<T>& items, const Compare& compare)
{
    if (items.size() > 1)
        BoundsSafeQuickSort(items, 0, static_cast<int>(items.size()) - 1, compare);
}
