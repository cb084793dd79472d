#pragma once

#include "tags/toolkit/tag_texts.h"

#include <QString>

#include <cstdint>

class TByteStream;

// The 128-byte ID3v1 record (versions 1.0 and 1.1) at the end of an audio file, with the
// Lyrics3 v2 block that may stand just before it (full-length title, artist, album, comment,
// lyrics, author, image link). Texts are Windows-1252 in the file.
//
// Reading and writing never raise. One object is used by one thread at a time.
class TID3v1 {
public:
    TID3v1();

    void Clear();

    // Store the text without trailing blanks and control characters; a result longer than 30
    // characters is also kept whole as the long text, otherwise the long text is emptied.
    void SetTitle(const QString& text);
    void SetArtist(const QString& text);
    void SetAlbum(const QString& text);
    void SetComment(const QString& text);
    void SetYear(const QString& text);  // at most 4 characters, trailing blanks removed
    void SetTrack(uint8_t track) { Track = track; }
    void SetGenreID(uint8_t genre) { GenreID = genre; }

    // The long text when there is one, else the short one.
    QString GetTitle() const;
    QString GetArtist() const;
    QString GetAlbum() const;
    QString GetComment() const;
    QString GetGenreName() const;  // empty for 148 and above
    // The texts for the tag facade, the genre as its number.
    TagTexts Texts() const;

    uint32_t LyricsTotalSize() const;  // LyricsSize + 15, or 0
    uint32_t EndTagsSize() const;  // the Lyrics3 block plus the 128-byte record

    // Clear, then read both blocks with their fields. True unless the file cannot be read
    // (a file without tags gives true with Exists false). The handle variant logs a failure as
    // "Exception in ID3v1 Read:".
    bool ReadFromFile(const QString& fileName);
    bool ReadFromHandle(TByteStream& stream);

    // Replaces both blocks by a fresh Lyrics3 block (when there is something for it) and a
    // fresh record, in one commit (TTagFileSave); Exists is true on success. A Lyrics3 field longer
    // than its five length digits can say is refused (false, logged), never cut.
    bool SaveToFile(const QString& fileName);
    // Removes the record and the Lyrics3 block; with `writeNew` writes a plain record again.
    bool RemoveFromFile(const QString& fileName, bool writeNew);

    // The blocks SaveToFile puts at the end of `file` (which the save holds open) in place of
    // its last `oldLength` bytes; for a save that commits them with the ID3v2 tag.
    bool BuildTailForFile(TByteStream& file, QByteArray& tail, int64_t& oldLength);

    bool Exists = false;
    uint8_t VersionID = 1;  // 1 = 1.0, 2 = 1.1
    QString Title;
    QString Artist;
    QString Album;
    QString Year;
    QString Comment;
    uint8_t Track = 0;
    uint8_t GenreID = 255;
    bool LyricsExists = false;
    uint32_t LyricsSize = 0;
    QString LongArtist;
    QString LongAlbum;
    QString LongTitle;
    QString LongComment;
    QString ImageLink;
    QString Author;
    QString Lyrics;

private:
    bool Read(TByteStream& stream, bool withFields, bool handleVariant);
    // The Lyrics3 block (with `withLyrics`, when there is something for it) and the record.
    bool BuildTail(bool withLyrics, QByteArray& tail);
};
