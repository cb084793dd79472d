#pragma once

// The records of the to-go copier: one file to copy (TToGoCopyInfo), one job (TToGoInfo) and
// one comparison of a source with its target (TCompareFilesInfo). Window thread only, except
// that a TCompareFilesInfo travels through the comparison workers.

#include "foundation/text/string_list.h"

#include <QString>

#include <memory>

class TAlbum;
class TMP3Tag;
class TSong;

class TToGoCopyInfo {
public:
    // A song of the selection: its album's flags and artist, a copy of its tag, its path and
    // size (read from the disk when the tag says 0).
    explicit TToGoCopyInfo(TSong* song);
    // The album's first picture, copied before the album's first song: the tag copy names the
    // picture, so that a name pattern takes the picture's extension.
    TToGoCopyInfo(TSong* song, const QString& picture);
    ~TToGoCopyInfo();

    TAlbum* Album = nullptr;  // not owned
    TSong* Song = nullptr;  // not owned
    std::unique_ptr<TMP3Tag> Tag;
    QString AlbumArtist;
    bool FirstPicture = false;
    bool IsExtra = false;
    bool IsSong = false;
    bool VariousArtists = false;
    bool VariousSongs = false;  // the album has no usable common title
    bool UnknownArtist = false;
    QString Path;
    qint64 Size = 0;
};

// One job: the files to copy and, once built, a target path for each. Sources holds source
// path -> TToGoCopyInfo (owned); Targets has the same order and, once built, the same count;
// a target's object is its comparison state (1: the target is identical).
class TToGoInfo {
public:
    TToGoInfo() = default;
    ~TToGoInfo();
    TToGoInfo(const TToGoInfo&) = delete;
    TToGoInfo& operator=(const TToGoInfo&) = delete;

    // Puts each album's first picture (the cover art manager's first album picture, when it has
    // one of more than 0 bytes) before the album's first song; nothing when the pictures are
    // there already. True when anything was added.
    bool AddPictures();
    // Deletes every extra item; true when there was one.
    bool RemovePictures();
    // Deletes item `index` from both lists (the target only when it exists).
    void DeleteItem(int index);
    TToGoCopyInfo* Item(int index) const { return static_cast<TToGoCopyInfo*>(Sources.GetObject(index)); }
    int State(int index) const;
    void SetState(int index, int state);
    bool TargetsBuilt() const { return Sources.Count() == Targets.Count(); }

    QString Name;
    bool IsPlaylist = false;
    TXStringList Sources;
    TXStringList Targets;
    QString Folder;
    bool FolderChanged = false;
    int Levels = 1;  // 1..5; 0 in "No Folders"
};

// A comparison for the comparison workers: Result is CompareFiles' answer.
struct TCompareFilesInfo {
    QString Source;
    QString Target;
    int Index = -1;  // overall index of the item
    int Result = 0;
};
