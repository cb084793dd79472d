#pragma once

#include "foundation/text/compact_text.h"

#include <QString>

#include <cstdint>

// The plain records that carry what the system knows about one audio file: its place, its audio
// properties, its tag texts and the data of an acoustic identification. Every tag reader ends by
// filling one; the tag facade and the MP4 reader derive from TTrackFileInfo.
//
// A library holds a record for every song, so the fields are laid out without padding: the
// numbers of each class continue the previous class's, and TMP3Tag ends in a 160-byte heap
// block (see its static_assert).
//
// Records lock nothing: one thread fills a record before handing it on. Each record owns its
// texts. Clear() is virtual and cumulative along the chain; the constructors run the most
// derived Clear(), as a new record must already be "cleared".
//
// Every song of a library holds a record, so the texts of the file and its tags are held
// compactly (TCompactText, one pointer each) behind accessors: a getter hands out a QString that
// shares the record's characters, a setter takes the QString's characters without copying them
// where it can. An empty text reads back as a null QString. The ...View() readers give the
// characters in place, for comparing and hashing without taking a hold of the text.

class TFileInfo {
public:
    TFileInfo() = default;
    virtual ~TFileInfo() = default;

    // Empties FileName and FullPath and zeroes the size and the two file times.
    virtual void Clear();

    QString FileName() const;  // the name without its folder
    QString FullPath() const { return fullPath_.ToString(); }
    QStringView FileNameView() const
    {
        return fileNameStart_ == kOwnFileName ? fileName_.View() : fullPath_.View().sliced(fileNameStart_);
    }
    QStringView FullPathView() const { return fullPath_.View(); }

    // FullPath := folder joined with name, FileName := name.
    void SetFolderAndName(const QString& folder, const QString& name);
    // FileName := name; when FullPath ends in it, the name is the path's tail rather than a
    // text of its own (every song of a library holds both).
    void SetFileName(const QString& name);
    // FullPath := path; FileName keeps its text.
    void SetFullPath(const QString& path);
    // The name of the folder that holds the file.
    QString GetFolderName() const;
    // Moves FullPath from under `oldFolder` to under `newFolder`; unchanged when outside.
    void ReplacePathPart(const QString& oldFolder, const QString& newFolder);

    uint64_t CreationTime = 0;  // FILETIME: 100 ns units since 1601-01-01
    uint64_t LastWriteTime = 0;
    uint32_t FileSize = 0;  // low 32 bits of the 64-bit size

private:
    static constexpr uint32_t kOwnFileName = UINT32_MAX;

    uint32_t fileNameStart_ = kOwnFileName;  // where the name starts in fullPath_, when it is its tail
    TCompactText fullPath_;
    TCompactText fileName_;  // empty while the name is the path's tail
};

class TAudioFileInfo : public TFileInfo {
public:
    void Clear() override;

    // Decimal digits, "v" in front for variable bitrate.
    QString BitrateText() const { return bitrateText_.ToString(); }
    void SetBitrateText(const QString& text) { bitrateText_ = text; }

private:
    TCompactText bitrateText_;  // before the numbers, which the next class's numbers continue

public:
    int32_t DurationMs = 0;  // only the fingerprint path fills it
    uint32_t Bitrate = 0;  // kbit/s
    uint32_t Duration = 0;  // whole seconds
};

class TTrackFileInfo : public TAudioFileInfo {
public:
    TTrackFileInfo();

    // Also resets Identified, TrackNumber, Rating, GenreIndex (255) and the seven texts; the
    // track text is emptied, not formatted.
    void Clear() override;

    // Parses the tag fields out of a file image held in memory, from `start` up to, not
    // including, `end`; true when a tag was found and read. The buffer handed over by
    // ReadFromFile has four zero bytes after `end`. The base finds nothing.
    virtual bool ParseBuffer(const unsigned char* start, const unsigned char* end);

    // Offset of the tag block inside such an image, -1 when there is none.
    virtual int64_t FindTagOffset(const unsigned char* start, const unsigned char* end);

    // Clears the record, then reads at most the first 512 KiB of the file and parses them.
    // False for a missing file, a file (or a read) of fewer than 1,024 bytes, and a failed
    // parse; FullPath and FileSize are set once the file was found. Never raises.
    bool ReadFromFile(const QString& fileName);

    uint64_t GetCreationTime() const { return CreationTime; }
    uint64_t GetLastWriteTime() const { return LastWriteTime; }
    void SetCreationTime(uint64_t time) { CreationTime = time; }
    void SetLastWriteTime(uint64_t time) { LastWriteTime = time; }

    QString GetNumberedTitle() const;  // TrackText, a blank, Title
    QString GetArtistAlbumText() const;  // Artist, " - ", Album
    int ParseTrackText() const;  // TrackText as a number; 0 for none, "0" and "00"
    // The year as a number: the whole text, else the part before its first "-"; 0 otherwise.
    int GetYearNumber() const;
    // Stores a changed bitrate and sets BitrateText to its digits (no "v").
    void SetBitrate(uint32_t bitrate);
    // GenreText when not empty, else GenreIndex as decimal digits.
    QString GetGenreField() const;
    // True when Duration, Bitrate and FileSize are equal; always copies other's BitrateText.
    bool SameAudioProperties(const TTrackFileInfo& other);

    void SetTrackNumber(int number);
    // Formats TrackText anew from TrackNumber and returns it.
    QString GetTrackText();
    // "%.2d" below 100 (3 gives "03", -5 gives "-05"), plain decimal from 100 on.
    static QString FormatTrackNumber(int number);

    QString Title() const { return title_.ToString(); }
    QString Artist() const { return artist_.ToString(); }
    QString Album() const { return album_.ToString(); }
    QString GenreText() const { return genreText_.ToString(); }
    QString Comment() const { return comment_.ToString(); }
    QString TrackText() const { return trackText_.ToString(); }
    QString Year() const { return year_.ToString(); }
    QStringView TitleView() const { return title_.View(); }
    QStringView ArtistView() const { return artist_.View(); }
    QStringView AlbumView() const { return album_.View(); }
    QStringView GenreTextView() const { return genreText_.View(); }
    QStringView YearView() const { return year_.View(); }
    void SetTitle(const QString& text) { title_ = text; }
    void SetArtist(const QString& text) { artist_ = text; }
    void SetAlbum(const QString& text) { album_ = text; }
    // The text as it is (the tag facade's SetGenreText also looks the name up).
    void StoreGenreText(const QString& text) { genreText_ = text; }
    void SetComment(const QString& text) { comment_ = text; }
    void SetTrackText(const QString& text) { trackText_ = text; }
    void SetYear(const QString& text) { year_ = text; }

    int32_t TrackNumber = 0;
    uint32_t GenreIndex = 255;  // index into the 148-name ID3v1 list; 255 = none of it
    uint32_t Rating = 0;  // stars 0..5 as stored in the file (WMA only)

private:
    TCompactText title_;
    TCompactText artist_;
    TCompactText album_;
    TCompactText genreText_;
    TCompactText comment_;
    TCompactText trackText_;
    TCompactText year_;

public:
    bool Identified = false;  // last: a derived class's flags take the bytes after it
};

// Identification data; Clear() leaves these fields alone.
class TTrackFileInfoID1 : public TTrackFileInfo {
public:
    uint64_t AudioChecksum = 0;  // fingerprint cache key; 0 = not computed
    QString Fingerprint;
    QString PUID;
    QString SecondId;
    QString ReleaseId;  // non-empty means identified
};

// What is sent with a fingerprint lookup; Clear() leaves these fields alone.
class TTrackFileInfoQuery : public TTrackFileInfoID1 {
public:
    QString ArtistHint;
    QString AlbumHint;
    QString TrackHint;
    QString TitleHint;
};
