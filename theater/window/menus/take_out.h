#pragma once

// "Take Out..." of the album menu: which songs become a to-go job and the job's name. The songs
// are the selection when songs are selected, else the menu's target: a song row alone, else
// the album's songs, else the song, else the playlist's songs (an empty playlist is no target).
// The name is the playlist's that was clicked, else the one the clicked song list shows, else
// the songs' summary. Pure functions of the menu's context. Window thread only.

#include <QString>

#include <memory>

class TCompilation;
class TSongListIterator;
struct TPopupContext;

// The songs to take out; null when there are none.
std::unique_ptr<TSongListIterator> TakeOutSongs(const TPopupContext& context, TCompilation* selection);
QString TakeOutName(const TPopupContext& context, TSongListIterator& songs);
