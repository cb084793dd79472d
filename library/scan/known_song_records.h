#pragma once

#include <QString>

#include <memory>
#include <unordered_map>

class TAlbumList;
class TMP3Tag;
struct TWin32FindDataW;

// The track records of the songs the library held in a scan request's folder, copied on the
// window thread when the request is made. The scan thread takes the record of a file that the
// listing shows unchanged (the same size and both file times) instead of reading the file
// again, so a rescan of an unchanged tree opens none of its files; a changed, new or ignored
// file is read as before. The scan thread never touches the library itself, and it frees no
// copy: the texts of a copy share their buffers with the library's songs, so what it does not
// take (with the entries' keys) is freed with the request, on the window thread again.
class TKnownSongRecords {
public:
    // Copies the record of every song of the albums (the last song of a path wins).
    void Collect(const TAlbumList& albums);
    // The copied record of the path when the listed file is as it was; null otherwise (and for
    // a record taken before). The caller owns it.
    std::unique_ptr<TMP3Tag> TakeUnchanged(const QString& path, const TWin32FindDataW& data);
    // True when TakeUnchanged would give the path's record.
    bool KnowsUnchanged(const QString& path, const TWin32FindDataW& data) const;

private:
    std::unordered_map<QString, std::unique_ptr<TMP3Tag>> records_;
};
