// Feeds arbitrary bytes as the album cache "MusicDB.mpc" to its loader, then saves what was
// loaded and loads that again: no file may crash either step, and a cache written by us must
// read back to as many albums as were written.
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        InitLibraryModel();
        gFileManager = nullptr;
        return true;
    }();
    (void)initialised;
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("MusicDB.mpc"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TAlbumList& library = *gLibraryCompilation->Members;
    TAlbumDiskCache cache(true);
    cache.Load(&library, file);
    const int loaded = library.Count();
    cache.Modified = true;
    const QString saved = folder.filePath(QStringLiteral("Saved.mpc"));
    if (cache.Save(saved)) {
        library.ClearAndFreeAll(true);
        TAlbumDiskCache again(true);
        again.Load(&library, saved);
        if (library.Count() != loaded)
            std::abort();
    }
    library.ClearAndFreeAll(true);
    return 0;
}
