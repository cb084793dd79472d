#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The class library's list sort: a quicksort over a range of the list that never leaves the
// range. The model's comparators treat similar names as equal, so they are not strict weak
// orders (a ~ b and b ~ c do not give a ~ c); std::sort may then read past the range, this sort
// only gives an order that is as good as the comparator. `compare(a, b)` answers negative, zero
// or positive. Not stable.
template <typename T, typename Compare>
void BoundsSafeQuickSort(std::vector<T>& items, int left, int right, const Compare& compare)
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
                BoundsSafeQuickSort(items, left, j, compare);
            left = i;
        } else {
            if (i < right)
                BoundsSafeQuickSort(items, i, right, compare);
            right = j;
        }
    }
}

template <typename T, typename Compare>
void BoundsSafeQuickSort(std::vector<T>& items, const Compare& compare)
{
    if (items.size() > 1)
        BoundsSafeQuickSort(items, 0, static_cast<int>(items.size()) - 1, compare);
}
