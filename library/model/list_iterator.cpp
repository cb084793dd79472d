/*
 * Moves a cursor over a list while showing only the items its filter chain accepts. Next and Prior
 * do the walking for First, Last, Locate and the skips, and IsValid decides what Current hands
 * out. Questions about neighbours and distances are answered by a plain copy on the stack, filled
 * by copyBase, so the asking iterator keeps its position. CountAccepted walks the iterator itself
 * and puts Index back afterwards.
 */
#include "library/model/list_iterator.h"

#include "library/model/filter.h"
#include "library/model/x_list.h"

#include <algorithm>

TListIterator::TListIterator(TXList* list, TFilter* filter) : List(list), Filter(filter)
{}

TListIterator::~TListIterator() = default;

// A missing list counts as empty, so the walking methods need no null check of their own.
int TListIterator::count() const
{
    return List ? List->Count() : 0;
}

// With a filter set, the list is read unchecked: callers first make sure that there is a list and
// that the index lies in it.
bool TListIterator::Accepts(int index) const
{
    return Filter == nullptr || Filter->Accept(List->Get(index));
}

void TListIterator::copyBase(TListIterator& target) const
{
    target.List = List;
    target.Index = Index;
    target.Wrap = Wrap;
    target.Filter = Filter;
}

TPooled<TListIterator> TListIterator::Clone() const
{
    auto copy = TakePooled<TListIterator>();
    copyBase(*copy);
    return copy;
}

TListIterator* TListIterator::CopyTo(TListIterator& target) const
{
    copyBase(target);
    return &target;
}

void TListIterator::ResetForPool()
{
    // Pooled and Pool stay as they are, since they tie the copy to its pool rather than to one
    // use.
    List = nullptr;
    Index = 0;
    Wrap = false;
    Filter = nullptr;
}

void TListIterator::SkipInvalidForward()
{
    // An index of -1 or past the end stays put, because Next refuses both.
    if (!IsValid())
        Next(1);
}

void TListIterator::SkipInvalidBackward()
{
    if (!IsValid())
        Prior(1);
}

bool TListIterator::IsValid() const
{
    return List && Index >= 0 && Index < count() && Accepts(Index);
}

TModelItem* TListIterator::Current() const
{
    return IsValid() ? List->Get(Index) : nullptr;
}

void TListIterator::Next(int n, bool raw)
{
    const int total = count();
    if (total == 0 || Index == -1 || Index >= total || n <= 0)
        return;
    // With Wrap, coming back to the start ends a step even when that item is rejected; otherwise a
    // filter that accepts nothing would keep the loop running. With items 0 to 4, index 3 and only
    // item 1 accepted, Next(1) passes 4 and 0 and stops on 1.
    const int start = Index;
    for (int step = 0; step < n; ++step) {
        while (true) {
            ++Index;
            if (Index >= total) {
                if (!Wrap) {
                    Index = total;
                    return;
                }
                Index = 0;
            }
            if (raw || Filter == nullptr || Index == start || Accepts(Index))
                break;
        }
    }
}

void TListIterator::Prior(int n)
{
    const int total = count();
    if (total == 0 || Index == -1 || n <= 0)
        return;
    const int start = Index;
    for (int step = 0; step < n; ++step) {
        while (true) {
            // The step ends without moving, so the index stays 0 and does not turn into -1, which
            // would mean unpositioned.
            if (Index <= 0 && !Wrap)
                break;
            --Index;
            if (Index < 0)
                Index = total - 1;
            if (Filter == nullptr || Index == start || Accepts(Index))
                break;
        }
    }
}

void TListIterator::First()
{
    if (count() == 0)
        return;
    Index = 0;
    // With Wrap and nothing accepted, the round ends on item 0 again, so the result still has to
    // be checked with IsValid.
    if (Filter && !Accepts(0))
        Next(1);
}

void TListIterator::Last()
{
    const int total = count();
    if (total == 0)
        return;
    Index = total - 1;
    if (Filter && Index > 0 && !Accepts(Index))
        Prior(1);
}

bool TListIterator::IsFirst() const
{
    // Index 0 answers true without asking the filter. Further on, the copy decides: with items 0
    // and 1 rejected, First lands on 2, so an iterator at 2 is the first.
    if (count() == 0 || Index <= 0)
        return true;
    TListIterator copy;
    copyBase(copy);
    copy.First();
    return copy.GetIndex() == GetIndex();
}

bool TListIterator::IsLast() const
{
    if (count() == 0 || Index >= count() - 1)
        return true;
    TListIterator copy;
    copyBase(copy);
    copy.Last();
    return copy.GetIndex() == GetIndex();
}

bool TListIterator::HasNoPrior() const
{
    if (!IsValid())
        return false;
    if (IsFirst())
        return true;
    TListIterator copy;
    copyBase(copy);
    copy.Prior(1);
    return !copy.IsValid();
}

bool TListIterator::HasNoNext() const
{
    if (!IsValid())
        return false;
    // Asked before stepping, because with Wrap the copy would go round to the other end and find a
    // valid item there.
    if (IsLast())
        return true;
    TListIterator copy;
    copyBase(copy);
    copy.Next(1);
    return !copy.IsValid();
}

void TListIterator::SetIndex(int index)
{
    // An index at or past the count is ignored, not clamped: with 5 items, SetIndex(5) changes
    // nothing and SetIndex(-7) gives -1.
    if (List && index < count())
        Index = std::clamp(index, -1, count() - 1);
}

int TListIterator::GetIndex() const
{
    return List && Index < count() ? Index : -1;
}

void TListIterator::SetList(TXList* list, int index)
{
    List = list;
    Index = -1;
    // Unlike SetIndex, this admits the count itself, the position past the end.
    if (list)
        Index = std::clamp(index, -1, list->Count());
}

bool TListIterator::Locate(const TModelItem* item)
{
    if (!item || !List)
        return false;
    const int position = List->IndexOf(item);
    if (position < 0)
        return false;
    Index = position;
    // A rejected item sends the cursor on to the next accepted one, so the position can change
    // even when the answer is false.
    SkipInvalidForward();
    return Current() == item;
}

int TListIterator::CountAccepted(bool all)
{
    if (all)
        return count();
    if (!IsValid())
        return 0;
    const int start = Index;
    int accepted = 0;
    while (Current() != nullptr) {
        ++accepted;
        Next(1);
        // With Wrap, an index no longer beyond the start has gone round. From index 3 of five
        // accepted items, 3 and 4 are counted, the step to 0 ends the loop and the answer is 2.
        if (Index <= start)
            break;
    }
    Index = start;
    return accepted;
}

int TListIterator::DistanceTo(const TListIterator& other) const
{
    const TModelItem* target = other.Current();
    const TModelItem* here = Current();
    if (here == target || count() == 0 || !here || !target)
        return 0;
    TListIterator copy;
    copyBase(copy);
    int steps = 0;
    while (true) {
        const int before = copy.Index;
        copy.Next(1);
        ++steps;
        // Passing the other index also ends the walk, since this iterator's filter may reject the
        // item the other one stands on. From 2 to 5 with item 4 rejected, the copy steps to 3 and
        // 5 and the answer is 2.
        if (copy.Current() == target || copy.Index > other.Index || copy.GetIndex() == -1
            || copy.Index == before || copy.Index == Index)
            return steps;
    }
}

int TListIterator::CountBetween(const TListIterator& other, TFilter* extraFilter) const
{
    if (Current() == other.Current() || count() == 0 || !Current() || !other.Current())
        return 0;
    const bool thisEarlier = Index <= other.Index;
    const TListIterator& earlier = thisEarlier ? *this : other;
    const TListIterator& later = thisEarlier ? other : *this;
    const TModelItem* target = later.Current();
    TListIterator copy;
    earlier.copyBase(copy);
    // Wrap is switched off so that the walk from the earlier to the later position cannot go
    // round.
    copy.Wrap = false;
    int counted = 0;
    while (true) {
        copy.Next(1);
        TModelItem* item = copy.Current();
        if (!item)
            break;
        const bool last = item == target || copy.Index >= later.Index;
        // The extra filter only withholds the count; the walk goes on. The earlier item is not
        // counted, the later one is: from 2 to 5 with no filters gives 3, or -3 when asked of the
        // later iterator.
        if (!extraFilter || extraFilter->Accept(item))
            ++counted;
        if (last)
            break;
    }
    return thisEarlier ? counted : -counted;
}

void RemoveFilterFromIterator(TListIterator& iterator, TFilter* filter)
{
    if (!filter)
        return;
    // The iterator itself holds the head pointer, so taking out the head means moving that pointer
    // on.
    if (iterator.Filter == filter) {
        iterator.Filter = filter->Next;
    } else if (iterator.Filter) {
        iterator.Filter->RemoveFilter(filter);
    }
}

void AppendFilterToIterator(TListIterator& iterator, TFilter* filter)
{
    if (iterator.Filter)
        iterator.Filter->AppendFilter(filter);
    else
        iterator.Filter = filter;
}
