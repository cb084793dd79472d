#pragma once

#include "library/model/filter.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

// The memoising head of a filter chain: it remembers the chain's answer for each item until a
// filter of the chain changes (FilterChanged, the OnChange handler of the filters appended to
// it) or the item changes (ItemChanged). It has no test of its own. Window thread only.
class TFilterCache : public TFilter {
public:
    TFilterCache();

    // Disabled: the chain's answer, nothing stored.
    bool Accept(TModelItem* item) override;
    // Every stored answer is dropped before the next lookup; fires OnFilterChanged.
    void FilterChanged(TFilter* filter);
    // Drops the item's answer; fires OnItemChanged.
    void ItemChanged(TModelItem* item);
    int Count() const { return int(answers_.size()); }
    // Moves with every FilterChanged and ItemChanged: whatever was built from the chain's answers
    // before is out of date once it moved.
    std::uint64_t ChangeStamp() const { return stamp_; }
    // The answers asked for (Accept calls) since the cache was made.
    std::uint64_t Lookups() const { return lookups_; }

    std::function<void(TFilter* filter)> OnFilterChanged;
    std::function<void(TModelItem* item)> OnItemChanged;
    // Set whenever answers were dropped; the owner reads and clears it.
    bool Modified = true;

private:
    std::unordered_map<const TModelItem*, bool> answers_;
    bool clearPending_ = true;
    std::uint64_t stamp_ = 0;
    std::uint64_t lookups_ = 0;
};

// Accepts its one item whatever the rest of the chain says (while enabled): the one filter
// that widens a chain's answer.
class TFilterIncludeAlways : public TFilter {
public:
    explicit TFilterIncludeAlways(TModelItem* item);

    bool Accept(TModelItem* item) override;

    TModelItem* Item;  // not owned
};
