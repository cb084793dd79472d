#pragma once

#include "tags/toolkit/tag_texts.h"
#include "tags/toolkit/track_file_info.h"

#include <QStringList>

#include <cstdint>
#include <stdexcept>

class TByteStream;
class TFileByteStream;
struct TWMATagData;

// The exception class of the tag unit; the facade never raises it, its callers (the audio
// engine and others) raise it with their own messages.
class EMP3 : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one record through which the system reads the tags and audio properties of a music file
// of any of the seven types: it picks the format reader by the file's extension, copies and
// cleans what that reader found, and decides whether the record is usable (Valid).
//
// LoadFromFile takes the process-wide load lock and may be called from any thread; a record
// itself is not locked: one thread fills it before handing it on. Nothing here raises.
class TMP3Tag : public TTrackFileInfo {
public:
    TMP3Tag();

    // Inherited Clear, then Valid and NoTag false, Owner null, UserData 0; the two ID3 flags
    // stay as they are.
    void Clear() override;

    // Fills this record from the file (without clearing it first): FullPath, then, when the
    // file can be opened, the branch of its type; FileName is set in every branch. A type whose
    // reader is not part of this library yet leaves Valid false and fills only FileSize.
    void LoadFromFile(const QString& path);
    // LoadFromFile on FullPath; true.
    bool Reload();

    bool GetHasID3v1() const { return HasID3v1; }
    bool GetHasID3v2() const { return HasID3v2; }
    // Valid and the file name ends in ".mp3" (any case).
    bool IsMP3File() const;

    // Copies the record's fields (not Rating, DurationMs, Identified) into `target`, creating a
    // new record when it is null (the caller owns it); returns the target.
    TMP3Tag* CopyTo(TMP3Tag* target) const;
    // Copies tag, audio and path fields from `source`; with `withExtras` also UserData and the
    // two file times.
    void AssignTag(const TMP3Tag& source, bool withExtras);
    // Artist, Album, Title (exact) and TrackNumber equal.
    bool SameMainTags(const TMP3Tag& other) const;
    // Duration, TrackNumber, Bitrate and FileSize equal and FullPath equal ignoring case.
    bool MatchesFileInfo(const TMP3Tag& record) const;

    void SetFilePath(const QString& path);  // FullPath and FileName
    void SetDisplayName(const QString& name);  // FileName only

    // GenreText when not empty, else the facade genre name at GenreIndex clamped to 0..126.
    QString GetGenreText() const;
    // Empty name: no genre (GenreText empty, GenreIndex 255). Otherwise a name of the table's
    // entries 0..125 (any case) becomes its index with an empty GenreText, any other name stays
    // as GenreText with GenreIndex 255.
    void SetGenreText(const QString& name);
    // A text starting with a digit that is a whole number selects that index clamped to 0..126
    // (GenreText emptied); any other text as SetGenreText.
    void SetGenre(const QString& text);

    // Writing (mp3_tag_writing.cpp). The file named by FullPath is written; a save holds the
    // file's advisory save lock (TFileSaveLock) throughout and never leaves the file half
    // written (see TTagFileSave). Any thread, one record per thread; nothing raises.

    // MP3 (the tags HasID3v1 / HasID3v2 ask for, committed together; the file's other ID3v2
    // frames and its Lyrics3 lyrics, author and image link are kept), Ogg Vorbis and WMA. False
    // for an MP3 record with neither flag, for FLAC, AAC, M4A, WAV and other files (untouched),
    // and for a file that cannot be opened for writing.
    bool SaveToFile();
    // Reads the file's tags without the file-name fallback (so nothing guessed from the name is
    // written), sets the genre (SetGenre) and saves; true on success.
    static bool WriteGenre(const QString& file, const QString& genre);
    // Embeds a picture and/or lyrics into an MP3 or WMA file (mp3_tag_pictures.cpp): the picture
    // (JPEG, or PNG unless `convertToJpeg`; others converted to JPEG through the drawing
    // toolkit) replaces the front cover, the lyrics the lyrics of their language. An MP3 without
    // an ID3v2 tag gets one with `createID3v2`. The file is backed up beside itself first
    // (".xxx"); when the re-read main tags or the re-read picture's checksum differ, the backup
    // is put back; it is removed on success. A crash leaves the old file, or the new one with the
    // backup beside it. False on any failure; the file is then as it was.
    static bool WritePictureAndLyrics(const QString& mediaFile, const QString& pictureFile,
                                      bool convertToJpeg, bool createID3v2, const QString& lyrics);

    // File-name patterns.

    // Expands a naming pattern (%A artist, %B album, %F file name, %G genre, %S title, %T track,
    // %Y year) with the record's fields; the literal text after an empty %B, %T or %Y is dropped
    // up to the next placeholder. See the unit's source for the steps.
    void FormatFileName(const QString& pattern, bool wholeWords, int maxArtist, int maxAlbum, bool folderMode,
                        bool addExtension, int maxPart, int maxComponent, bool unknownArtist,
                        bool variousArtists, bool variousSongs, const QString& albumArtist,
                        QString& result) const;
    // Moves `file` (this record's file) into a sub-folder of its folder built from `pattern`;
    // `newPath` is the new full path, empty when nothing was moved.
    void MoveToPatternFolder(const QString& file, const QString& pattern, bool wholeWords, int maxArtist,
                             int maxAlbum, QString& newPath);
    // A cover-picture file name from the record's Artist, Album and Year.
    void BuildCoverFileName(const QString& pattern, const QString& extension, QString& result) const;
    // Cuts FileName into parts at `separators`, appending them to `parts`; finds a track number
    // while `trackNumber` is 0; marks the record Valid.
    void SplitFileName(const QString& separators, QStringList& parts, bool underscoreAsBlank,
                       int& trackNumber);
    // Fills the requested fields from the file name and the names of its folders.
    void FillFromFileName(bool setTrack, bool setTitle, bool setAlbum, bool setArtist);

    // One byte for the four flags, so that the record fits a 160-byte heap block (a library
    // holds one for every song).
    bool HasID3v1 : 1 = false;
    bool HasID3v2 : 1 = false;
    bool NoTag : 1 = false;
    bool Valid : 1 = false;
    uint32_t UserData = 0;  // kept for the holder
    void* Owner = nullptr;  // set by the record's holder, never by the facade

private:
    void LoadMpeg(TByteStream& stream);
    // The branches of the other six types (mp3_tag_formats.cpp).
    void LoadOgg(TByteStream& stream);
    void LoadWma(const QString& path, TFileByteStream& stream);
    // The WMA record the thread's read-ahead holds for the file, without opening it; false when
    // the read-ahead has none.
    bool LoadWmaReadAhead(const QString& path);
    void ApplyWma(bool read, const TWMATagData& data, int64_t fileSize);
    void LoadFlac(TByteStream& stream);
    void LoadAacOrM4a(const QString& path, TByteStream& stream);
    void LoadWav(const QString& path, TFileByteStream& stream);
    // Stores what a reader found: the four free texts cleaned (CleanTagText) unless asked to
    // take them as read, the track number, year and genre as they are. The one place the facade
    // takes texts from a reader.
    enum class TextCleaning { Clean, AsRead };
    void ApplyTexts(const TagTexts& texts, TextCleaning cleaning = TextCleaning::Clean);
    void ApplyGenreText();
    // The writing branches (mp3_tag_writing.cpp).
    bool SaveMpeg();
    bool SaveOgg();
    bool SaveWma();
};

// Cover-name settings ("Image Filename formats"), zero at start; loaded by the options windows.
extern int gCoverNameCase;  // 0 keep, 1 lower case, 2 upper case
extern int gCoverMaxArtistLen;
extern int gCoverMaxAlbumLen;
extern bool gCoverLimitArtist;
extern bool gCoverLimitAlbum;
extern bool gCoverCutWholeWords;

// A cover-picture file name from a pattern with %A and %B.
void BuildCoverFileName(const QString& artist, const QString& album, const QString& pattern,
                        const QString& extension, QString& result);
// Reads the tags of `mediaFile` (file-name fallback on) and builds the name; empty for an empty
// path or unreadable tags.
void BuildCoverFileNameFromTag(const QString& mediaFile, const QString& pattern, const QString& extension,
                               QString& result);
