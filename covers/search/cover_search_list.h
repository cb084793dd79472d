#pragma once

#include "covers/search/stream_bitmap_pair.h"

#include <QString>

#include <memory>
#include <vector>

// The candidate list of one cover search: it owns its candidates, and a candidate removed
// from it is freed with its bytes, pictures and thumbnail. One search thread.
using TCandidateList = std::vector<std::unique_ptr<TStreamBitmapPair>>;

// The first query item with that tag, taken off the list (the caller then owns it); null when
// none.
std::unique_ptr<TStreamBitmapPair> TakeQueryItem(TCandidateList& list, const QString& tag);

// The search is to end: the program has started closing.
bool CoverSearchClosing();
