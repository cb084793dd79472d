/*
 * Answers repeated questions about an item from a map instead of running the filter chain again,
 * and holds a filter that lets one chosen item through regardless of the chain.
 */
#include "library/filters/filter_cache.h"

TFilterCache::TFilterCache() : TFilter(true)
{}

bool TFilterCache::Accept(TModelItem* item)
{
    ++lookups_;
    if (!Enabled)
        return TFilter::Accept(item);
    // Clearing waits until here, so several filter changes in a row cost one clearing.
    if (clearPending_) {
        answers_.clear();
        clearPending_ = false;
    }
    const auto found = answers_.find(item);
    if (found != answers_.end())
        return found->second;
    const bool answer = TFilter::Accept(item);
    answers_.emplace(item, answer);
    return answer;
}

void TFilterCache::FilterChanged(TFilter* filter)
{
    // State is updated before the handler runs, so a lookup made inside it already gets a fresh
    // answer.
    Modified = true;
    clearPending_ = true;
    ++stamp_;
    if (OnFilterChanged)
        OnFilterChanged(filter);
}

void TFilterCache::ItemChanged(TModelItem* item)
{
    answers_.erase(item);
    Modified = true;
    ++stamp_;
    if (OnItemChanged)
        OnItemChanged(item);
}

TFilterIncludeAlways::TFilterIncludeAlways(TModelItem* item) : TFilter(true), Item(item)
{}

bool TFilterIncludeAlways::Accept(TModelItem* item)
{
    if (Enabled && item == Item)
        return true;
    return TFilter::Accept(item);
}
