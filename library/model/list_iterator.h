#pragma once

#include "library/model/iterator_pool.h"
#include "library/model/model_item.h"

class TFilter;
class TXList;

// A cursor over a list of the model (albums, compilations, songs) that sees only the items its
// filter chain accepts. Index is -1 when not positioned, 0..Count-1 on an item and Count past the
// end; with Wrap, stepping past either end continues at the other end. The list and the filter
// belong to others and must outlive the iterator.
//
// Window thread only (the pools check it). An item is valid when the list is set, the index lies
// in it and the filter (if any) accepts the item.
class TListIterator {
public:
    TListIterator() = default;
    TListIterator(TXList* list, TFilter* filter);
    TListIterator(const TListIterator&) = delete;
    TListIterator& operator=(const TListIterator&) = delete;
    virtual ~TListIterator();

    // A copy from the base pool (List, Index, Wrap and Filter).
    TPooled<TListIterator> Clone() const;
    // Copies List, Index, Wrap and Filter into target; answers it.
    virtual TListIterator* CopyTo(TListIterator& target) const;
    // Next(1) / Prior(1) when not valid.
    virtual void SkipInvalidForward();
    virtual void SkipInvalidBackward();
    virtual void ClearFilter() { Filter = nullptr; }
    // N steps to the next accepted items (with `raw` one position per step, accepted or not);
    // without a list, on an empty list, unpositioned, past the end or for N <= 0 nothing
    // happens. Without Wrap a step past the last item leaves the iterator past the end.
    virtual void Next(int n, bool raw = false);
    // N steps back; without Wrap it stops on the first item even when that is rejected.
    virtual void Prior(int n);
    virtual bool IsFirst() const;
    virtual bool IsLast() const;
    // False when not valid; true when no accepted item lies before / after this one.
    virtual bool HasNoPrior() const;
    virtual bool HasNoNext() const;
    virtual bool IsValid() const;

    // The item when valid, else null.
    TModelItem* Current() const;
    // To the first accepted item (past the end when there is none).
    void First();
    // To the last accepted item.
    void Last();
    // When there is a list and index < Count: Index := index clamped to -1..Count-1.
    void SetIndex(int index);
    // Index when there is a list and it lies before Count, else -1.
    int GetIndex() const;
    // Attaches another list at `index` (clamped to -1..Count).
    void SetList(TXList* list, int index);
    // Moves to the item (then on to the next accepted one); true when it stands on the item.
    bool Locate(const TModelItem* item);
    bool IsBefore(const TListIterator& other) const { return Index < other.Index; }
    // With `all` the list's count; else the accepted items from here on (one pass), the
    // position kept; 0 when the current item is not valid.
    int CountAccepted(bool all);
    // Forward steps from here to the other iterator's item (see the .cpp); 0 when both stand
    // on the same item, either on none, or the list is empty.
    int DistanceTo(const TListIterator& other) const;
    // The accepted steps between the two (ExtraFilter also applied), negative when this one is
    // the later.
    int CountBetween(const TListIterator& other, TFilter* extraFilter) const;

    // The list's item at `index` passes the filter.
    bool Accepts(int index) const;
    // Back to the state of a new copy before the pool keeps it again.
    virtual void ResetForPool();

    bool Pooled = false;  // belongs to a pool (a TPooled handle gives it back)
    TXList* List = nullptr;  // not owned
    int Index = 0;
    bool Wrap = false;
    TFilter* Filter = nullptr;  // head of the filter chain, not owned
    iterator_pool_detail::Pool* Pool = nullptr;  // the pool a pooled copy returns to

protected:
    int count() const;
    // Copies the base fields into a plain list iterator on the stack.
    void copyBase(TListIterator& target) const;
};

// Takes `filter` out of the iterator's chain: the iterator's head moves on when it is the head.
void RemoveFilterFromIterator(TListIterator& iterator, TFilter* filter);
// Puts `filter` at the end of the iterator's chain (as the head when there is none).
void AppendFilterToIterator(TListIterator& iterator, TFilter* filter);
