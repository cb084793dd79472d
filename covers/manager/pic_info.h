#pragma once

#include "covers/search/auto_art_search_job.h"
#include "platform/vcl/graphics.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class TAlbum;
class TBitmap32;
class TModelItem;
class TPicInfo;
class TPooledPicture;

// The picture records of the cover art manager: the decoded pictures of one item (album, song,
// artist, compilation) for one use on the screen, its picture kind. Records are created,
// filled, merged and drawn on the window thread; only SearchState and SearchResult of a record
// handed to the web search are written by the search threads.

// Picture kinds; 0 is unused.
enum TPictureKind : int {
    pkCover = 1,  // album cover of the album browser
    pkAlbum = 2,  // album pictures of the main picture
    pkArtist = 3,  // artist pictures of the main picture
    pkPlaylist = 4,  // picture of a playlist album
    pkSmallCover = 5,  // small album cover of the song lists
    pkMosaic = 6,  // mosaic of a compilation's albums
    pkCompilation = 7,  // compilation cover
};
inline constexpr int kPictureKindCount = 8;  // 0..7
// The kinds drawn from an item's thumbnail (browser and small covers, compilation covers).
inline constexpr bool IsThumbnailKind(int kind)
{
    return kind == pkCover || kind == pkSmallCover || kind == pkCompilation;
}

// Unit-wide picture sizes in pixels (kept even): the browser cover, the main picture and the
// small pictures. Window thread.
extern int gDefaultCoverSize;  // 200
extern int gMainPictureSize;  // 500
extern int gSmallPictureSize;  // 90
// Sets the three sizes, each made even (a size of 0 or less leaves that size unchanged).
void SetPictureSizes(int coverSize, int mainSize, int smallSize);
// Placeholder background colour per kind (index 0 unused); green until the window sets them.
extern std::array<vcl::TColor, kPictureKindCount> gKindBackColors;

// The record's placeholder through gPictureServices, or a blank picture of the given size
// while no services are installed (a record is never left without a picture to draw).
std::shared_ptr<TBitmap32> MakePlaceholder(TPicInfo& record, bool artistStyle, bool fromCover, int height,
                                           int width);

// One decoded picture of a record: either a picture shared through the picture pool (one
// holder reference of it, given back when the entry dies or is released) or a picture the
// record owns alone (thumbnails, placeholders, mosaics).
class TRecordPicture {
public:
    // Takes over one holder reference of `pooled` (of pool kind `kind`).
    TRecordPicture(TPooledPicture* pooled, int kind);
    explicit TRecordPicture(std::shared_ptr<TBitmap32> owned);
    ~TRecordPicture();
    TRecordPicture(const TRecordPicture&) = delete;
    TRecordPicture& operator=(const TRecordPicture&) = delete;

    // The picture to draw (null when none); keep it for the length of the draw.
    std::shared_ptr<const TBitmap32> Bitmap() const;
    // The owned picture, null for a pooled one.
    const std::shared_ptr<TBitmap32>& Owned() const { return owned_; }
    TPooledPicture* Pooled() const { return pooled_; }
    QString FileName() const;
    // The file size the picture was decoded from.
    qint64 FileSize() const;
    // Same pooled picture, or same owned picture.
    bool SameObject(const TRecordPicture& other) const;
    // Exchanges the pictures of the two entries (each entry object keeps its identity).
    void SwapContent(TRecordPicture& other);
    // Gives a pooled reference back to the pool and drops an owned picture.
    void Release();
    // The pool entry follows a renamed file; an owned picture takes the new name.
    void Rename(const QString& newFileName);
    // The next request decodes the file again (kinds 2 and 3 at once).
    void Invalidate();

private:
    TPooledPicture* pooled_ = nullptr;
    int kind_ = 0;
    std::shared_ptr<TBitmap32> owned_;
};

using TPictureList = std::vector<std::unique_ptr<TRecordPicture>>;

// One load requested for a record and not yet merged: the loader fills Result, a private
// record of the same item and kind; FileName names the one file that changed (empty: a full
// load). Owned by the target's PendingLoads until the merge (or the loader's queue being
// cleared) takes it out; the loader's queue and the window's message only point at it.
class TPicInfoChange {
public:
    // Result is a new record of the target's item for `kind` (-1: the target's), search state
    // 0, with the target's ForceReload.
    TPicInfoChange(TPicInfo* target, const QString& fileName, int kind);
    ~TPicInfoChange();

    TPicInfo* Target = nullptr;  // not owned
    std::unique_ptr<TPicInfo> Result;
    QString FileName;
};

class TPicInfo : public AutoArtSearchJob {
public:
    TPicInfo(TModelItem* item, int searchState, int kind);
    ~TPicInfo();
    TPicInfo(const TPicInfo&) = delete;
    TPicInfo& operator=(const TPicInfo&) = delete;

    // ---- kinds (class functions) ----------------------------------------------------------
    // Empty for no item; "$" + artist image folder for kind 3; else the kind's prefix + the
    // owner album's key (a song shares every record but the artist one with its album).
    static QString MakeKey(TModelItem* item, int kind);
    static int KindWidth(int kind);
    static int KindHeight(int kind);
    static double KindFillTolerance(int kind);
    static int KindInset(int kind);
    static bool IsSinglePictureKind(int kind);

    // ---- pictures ---------------------------------------------------------------------------
    bool HasPictures() const { return !Pictures.empty(); }
    int Count() const { return int(Pictures.size()); }
    // Null (or empty) outside 0..Count-1.
    std::shared_ptr<const TBitmap32> BitmapAt(int index) const;
    QString FileNameAt(int index) const;
    std::shared_ptr<const TBitmap32> GetCurrentBitmap() const { return BitmapAt(Index); }
    QString GetCurrentFileName() const { return FileNameAt(Index); }
    // First picture whose file name equals `name` ignoring case, -1 when none.
    int IndexOfFile(const QString& name) const;
    // IndexOfFile for kinds 2 and 3, -1 for the others.
    int IndexOfMainFile(const QString& name) const;
    // max(0, min(Index, Count-1)) without storing it; a found name of kind 2 or 3 becomes the
    // current picture instead.
    int SelectFile(const QString& name);
    // Appends the file names of pictures 0..last (-1: all); how many were added.
    int AddFileNames(QStringList& list, int last) const;
    // Adds a picture at the end.
    void AddPicture(std::unique_ptr<TRecordPicture> picture);

    // ---- loads ------------------------------------------------------------------------------
    // A new pending load of this record (kind -1: the record's), owned by PendingLoads.
    TPicInfoChange* AddPendingLoad(int kind, const QString& fileName);
    bool IsLoading() const { return !PendingLoads.empty(); }
    // Takes the change out of PendingLoads without merging it; the caller owns it (null when
    // it was not pending).
    std::unique_ptr<TPicInfoChange> TakePendingLoad(TPicInfoChange* change);
    // Merges a finished load and frees the change (it is the record's until then); a change
    // that is no longer pending is not touched (false). True when the record changed in a way
    // the window must show.
    bool ApplyLoad(TPicInfoChange* change);
    // Installs `bitmap` as the only picture, marked as placeholder; returns it.
    std::shared_ptr<TBitmap32> SetPlaceholder(std::shared_ptr<TBitmap32> bitmap, bool hasCover);
    // Drops the pictures and returns the record to Unloaded.
    void Release();
    // Gives every picture back and empties the list.
    void ReleasePictures();

    // ---- file changes (nothing on an Unloaded record but ReloadFile) ----------------------
    // Removes the first picture (from the last) named `name`, or lying below the folder `name`
    // with byFolder; true when one was removed.
    bool RemoveFile(const QString& name, bool byFolder);
    bool ReloadFile(const QString& name);
    void RenameFile(const QString& oldName, const QString& newName);
    void MoveFolder(const QString& oldFolder, const QString& newFolder);
    // Whether a new picture file in `folder` belongs to this record (kind -1: the record's).
    bool UsesFolder(const QString& folder, int kind) const;

    // ---- status -----------------------------------------------------------------------------
    bool IsSearching() const { return SearchState == 1 || SearchState == 2 || SearchResult != 0; }
    // The item's cover record (this one for kind 1, else the manager's) exists and has a
    // search state.
    bool HasCoverSearch() const;
    QString GetSearchStatusText() const;
    QString GetStatusText() const;

    bool Marked = false;
    bool PlaceholderHasCover = false;
    bool Loaded = false;
    TPictureList Pictures;
    std::vector<std::unique_ptr<TPicInfoChange>> PendingLoads;
    bool ForceReload = false;
    TModelItem* Item = nullptr;  // not owned
    const QString Key;
    const int Kind;
    bool IsPlaceholder = false;
    int Index = -1;
    bool RefreshCovers = false;
    int LoadStamp = 0;
    bool Unloaded = true;

private:
    void makeEmptyPlaceholder();
    void sortPictures();
    int removeDuplicatePictures();
    void limitVaultPictures(int max);
    QString fileToSelect(const QString& changedFile) const;
};

// Status texts of records.
QString GetStatusText(const TPicInfo* record);
