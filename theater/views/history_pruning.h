#pragma once

// Keeps the played history of a song-list panel (its first tab) free of albums that were only
// skimmed: the panel calls PruneHistory when it saves its settings and as plays go on.
// Window thread only.

class TAlbumHistory;

// Whether anything was removed. Nothing below four entries. More than five entries whose first
// six are albums of one artist: the sixth goes, nothing else. Otherwise, with Start <= 1, the
// second entry goes when its album was played for 1 to 179 seconds within the last 24 hours
// (the chart records); then, with eight entries or more, every such entry from index 15 (or the
// last) down to Start (at least 1; at least 7 when there are exactly eight).
bool PruneHistory(TAlbumHistory& History, int Start);
