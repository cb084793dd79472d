#pragma once

#include "covers/search/cover_search_list.h"

#include <QString>
#include <QStringList>

class TAlbum;

// The five web services the cover search asks for pictures, each a pair of steps on one
// search's candidate list: phase 1 puts the service's query items (address-only candidates
// tagged with the query tag) on the list; the search then fetches all their pages at once and
// puts each reply into the item's PageText; phase 2 takes the items back, reads their pages
// and puts picture candidates (address-only, tagged with the service's picture tag) on the
// list. Phase 2 answers the number of candidates added (phase 1: 0). A missing item, an empty
// page or a page that does not show the album ends a service quietly. One search thread.

int DiscogsSource(const TAlbum& album, TCandidateList& list, int phase);
int BuyShopSource(const TAlbum& album, TCandidateList& list, int phase);
int AmazonSource(const TAlbum& album, TCandidateList& list, int phase);
int EMusicSource(const TAlbum& album, TCandidateList& list, int phase);
int GoogleSource(const TAlbum& album, TCandidateList& list, int phase);

// The query addresses (empty when the service is not asked for this album).
QString DiscogsQuery(const TAlbum& album);
QString BuyShopQuery(const TAlbum& album);
QStringList AmazonQueries(const TAlbum& album);
QString EMusicQuery(const TAlbum& album);

// The image search asks with the artist when the album's artist is known (or its title came
// from the folder) and differs from the title; with the title alone as the fallback when that
// gives too few pictures, for albums with a real title of six characters or more.
struct TGoogleQueries {
    QString Artist;  // "googleartist"
    QString Album;  // "google"
    bool UseArtist = false;
    bool Fallback = false;
};
TGoogleQueries GoogleImageQuery(const TAlbum& album);

// The words an Amazon result must show near its picture: the album's artist and (when it
// differs) title fields split at blanks, lower case, a leading "the" dropped.
QStringList AmazonMatchWords(const TAlbum& album);
