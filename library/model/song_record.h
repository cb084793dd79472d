#pragma once

#include <QByteArray>
#include <QString>

class TAlbum;
class TSong;

// The song record: the text form of one song inside an album's line of the album cache. It is
// the byte 0x1F, then thirteen fields each ended by 0x1E: file name (UTF-8, bytes kept exactly,
// platform/files/file_name_bytes.h), track number, title, length, genre field, album rating + 2, creation and
// last-write times (FILETIME decimals), then artist, album title and year only where they differ
// from the album's, file size and bitrate.
//
// Texts are written through RecordText: CR, LF, 0x1E and 0x1F inside a tag text become blanks,
// so a title with a line break never splits the line-based store.

// The text's bytes (UTF-8, the system's 8-bit code page) with CR, LF, 0x1E and 0x1F as blanks.
QByteArray RecordText(const QString& text);

// 0x1F and the thirteen fields of the song, measured against `album` (its artist, title, year
// and rating). A song without a track record writes thirteen empty fields.
QByteArray SongToCacheRecord(const TSong& song, const TAlbum& album);

// Reads one song record with `cursor` on the first byte after its 0x1F, up to `end`. When the
// byte there is 0x1E, 0x1F or the end, the song has no track record and the cursor stays;
// otherwise the record starts from the album's title, year and artist, takes the fields, and
// the cursor is left on the 0x1F or end that ends the record. The caller owns the song.
TSong* SongFromCacheRecord(TAlbum* album, const char*& cursor, const char* end);
