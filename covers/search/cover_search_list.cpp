/*
 * Takes query items out of a search's candidate list and tells the search when to stop.
 */
#include "covers/search/cover_search_list.h"

#include "foundation/process/program_globals.h"

std::unique_ptr<TStreamBitmapPair> TakeQueryItem(TCandidateList& list, const QString& tag)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->FromAddress && (*it)->SourceTag == tag) {
            // Moved out before the erase, which would otherwise free the item.
            std::unique_ptr<TStreamBitmapPair> item = std::move(*it);
            list.erase(it);
            return item;
        }
    }
    return nullptr;
}

bool CoverSearchClosing()
{
    return gAppState.load() > 1;
}
