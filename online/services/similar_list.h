#pragma once

// The similar-artists list of the scrobbling service and its cache file "similar.txt": a first
// line "#" and the day number of the fetch, then the service's lines, each "score,name" or
// "score,id,name" (the name is the last field; the score may carry decimals, which are cut).
// Pure functions of their arguments; any thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TSimilarEntry {
    // The artist's matching key (SimilarArtistKey).
    QString key;
    // 0 to 100 from the service; 200 for the chosen artist itself.
    int score = 0;
};

// The key the similar list and the artist groups compare: MakeArtistKey with blanks kept, a
// leading article dropped, at most 30 characters.
QString SimilarArtistKey(const QString& Name);

// The entries of the lines in their order: empty lines, lines beginning with "#" and lines that
// do not split at "," into two or three fields are dropped; a name has its XML entities decoded;
// a score that is not a number reads as 0.
QList<TSimilarEntry> ParseSimilarList(const QStringList& Lines);

// True when at least one line of the reply is an entry whose score is a number and whose name is
// not empty: a reply worth caching (an error page is not).
bool HasSimilarEntry(const QByteArray& Reply);
