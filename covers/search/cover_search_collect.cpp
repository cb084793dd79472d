/*
 * Gathers the candidates of one search and narrows them down. Local sources come first: the
 * picture folder, the store folder and the pictures inside the music files. The web sources then
 * work in two rounds, the first queueing query items and the second turning the fetched pages into
 * picture addresses in the same list. Everything gathered is screened, fetched and thinned out,
 * and what remains in kept is left for the caller to rank. Closing is checked between the steps,
 * since a search can take long.
 */
#include "covers/search/cover_search.h"

#include "covers/search/cover_screening.h"
#include "covers/search/cover_search_sources.h"
#include "covers/store/full_image_manager.h"
#include "covers/store/picture_order.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/streams.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tags/pictures/embedded_pictures.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// A file of 50 bytes is skipped and one of 51 is taken.
constexpr qint64 kSmallestPictureFile = 51;
constexpr int kFolderPictures = 5;

QStringList pictureFiles(const QString& folder, bool includeHidden)
{
    QDir::Filters filters = QDir::Files;
    if (includeHidden)
        filters |= QDir::Hidden;
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(filters, QDir::Name)) {
        if (IsImageFile(name))
            paths.append(JoinPath(folder, name));
    }
    // The listing arrives sorted by name; this puts it in picture order, which decides what falls
    // within the caller's limit.
    if (paths.size() > 1)
        SortPictures(paths, ComparePictures);
    return paths;
}

std::unique_ptr<TMemoryStream> streamOf(const QByteArray& bytes)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.constData(), bytes.size());
    // Writing leaves the position at the end, so it is set back for whoever reads the stream next.
    stream->SetPosition(0);
    return stream;
}

QString extensionOfKind(uint32_t kind)
{
    // Kinds other than 1 and 3 get "jpg", so the name built from the template has an extension in
    // every case.
    switch (kind) {
    case 1:
        return QStringLiteral("bmp");
    case 3:
        return QStringLiteral("png");
    default:
        return QStringLiteral("jpg");
    }
}

using TSource = int (*)(const TAlbum&, TCandidateList&, int);
constexpr TSource kWebSources[] = {DiscogsSource, BuyShopSource, AmazonSource, EMusicSource, GoogleSource};

}  // namespace

int CollectFolderPictures(const TAlbum& album, TCandidateList& list, const QString& folder, int maxCount,
                          const QString& tag, bool includeHidden)
{
    int added = 0;
    try {
        const QStringList files = pictureFiles(folder, includeHidden);
        // The limit applies to files looked at: one that fails to load or is too small uses up its
        // place.
        for (qsizetype i = 0; i < files.size() && i < maxCount; ++i) {
            auto stream = std::make_unique<TMemoryStreamW>();
            if (!stream->LoadFromFileW(files[i]) || stream->ContentSize() < kSmallestPictureFile)
                continue;
            stream->SetPosition(0);
            const QString name = TFullImageManager::FrontPicturePath(&album, QFileInfo(files[i]).suffix(), 2);
            // The candidate takes over the stream. It remembers the file it came from as its
            // address, and carries the path under which it would be stored.
            list.push_back(std::make_unique<TStreamBitmapPair>(files[i], tag, std::move(stream), name));
            ++added;
        }
    } catch (const std::exception&) {
        // A folder that cannot be read gives what was found so far.
    }
    return added;
}

int ExtractImages(const TAlbum& album, TCandidateList& list)
{
    int added = 0;
    try {
        QStringList paths;
        // An album without a song list yields no paths, and the function answers 0.
        if (album.Songs) {
            for (int i = 0; i < album.Songs->Count(); ++i)
                paths.append(album.Songs->GetSong(i)->FullPath());
        }
        for (const QString& path : paths) {
            TWMATagData data;
            if (!QFileInfo::exists(path) || !ReadEmbeddedPicture(path, data) || data.PictureData.isEmpty())
                continue;
            // The inner try keeps a failure to one song, so the loop goes on with the next; the
            // outer one ends the whole scan and logs it.
            try {
                QString name;
                {
                    // The template list is shared, so it is locked from the count to the use of
                    // its first entry. The picture has been read before this, which keeps file
                    // access outside the lock.
                    TXStringListLocker lock(gCoverFileTemplates);
                    if (gCoverFileTemplates.Count() > 0)
                        BuildCoverFileName(album.Artist, album.Title, gCoverFileTemplates.Get(0),
                                           extensionOfKind(data.PictureKind), name);
                }
                // The name stays empty when there is no template, and the picture is then left
                // out.
                if (name.isEmpty())
                    continue;
                list.push_back(std::make_unique<TStreamBitmapPair>(path, QStringLiteral("musicfile"),
                                                                   streamOf(data.PictureData), name));
                ++added;
            } catch (const std::exception&) {
                // One picture that cannot be named is skipped.
            }
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("exception in 'ExtractImages' ") + QString::fromUtf8(e.what()));
    }
    return added;
}

bool TAutoArtSearch::CollectAutoArtCandidates(TCandidateList& kept, TCandidateList& rejected, TAlbum& album)
{
    // One copy of the settings serves the whole collection, so a change made meanwhile cannot mix
    // two sets.
    const TAutoArtSettings settings = Settings();
    if (settings.ScanAlbumFolder)
        CollectFolderPictures(album, kept, album.GetPictureFolder(), kFolderPictures,
                              QStringLiteral("picdir"), settings.SearchHidden);
    if (CoverSearchClosing())
        return false;
    // The store folder gives at most one picture, against five from the picture folder, and is
    // passed over for a split album.
    if (!album.IsSplit)
        CollectFolderPictures(album, kept, album.GetImageStoreFolder(), 1,
                              QStringLiteral("picdirfolderimage"), settings.SearchHidden);
    if (CoverSearchClosing())
        return false;
    if (settings.ScanMusicFiles)
        ExtractImages(album, kept);
    if (CoverSearchClosing())
        return false;
    if (settings.SearchInternet) {
        for (TSource source : kWebSources)
            source(album, kept, 1);
        // This fetch has to stand between the two rounds: the second round reads the page text of
        // the query items that the first one queued.
        FetchCandidates(kept, 1, nullptr, &album);
        for (TSource source : kWebSources) {
            if (CoverSearchClosing())
                return false;
            source(album, kept, 2);
        }
    }
    if (kept.empty() || CoverSearchClosing())
        return false;
    // Addresses are screened before the second fetch, so that one dropped here is not downloaded.
    ScreenCandidateUrls(kept);
    const QStringList vaultFiles = TFullImageManager::VaultFileList(&album, true);
    FetchCandidates(kept, 2, &vaultFiles, &album);
    RemoveDeletedAndDuplicates(kept, &vaultFiles);
    RemoveSmallPictures(kept);
    RemoveOutlierPictures(&album, kept, rejected, nullptr);
    // False can also mean that every picture was turned down; rejected may then still hold some,
    // and runSearch stores them.
    return !kept.empty();
}

bool RenamePictureFile(const QString& oldPath, const QString& newPath)
{
    try {
        if (oldPath.compare(newPath, Qt::CaseInsensitive) == 0)
            return true;
        if (QFileInfo::exists(newPath))
            MovePathW(newPath, MakeUniqueFileName(newPath));
        // Checked again after the move above: if the old file could not be put aside, it is not
        // overwritten.
        if (!QFileInfo::exists(newPath))
            MovePathW(oldPath, newPath);
        return QFileInfo::exists(newPath);
    } catch (const std::exception&) {
        return false;
    }
}
