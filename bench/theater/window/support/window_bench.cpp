/*
 * Prepares the state a benchmark window starts from and measures what it then shows and costs.
 * Settings and an album cache are written first, through the global settings and library model,
 * which are set up and shut down again around the save. A colour computed from the folder's name
 * links cover and check: the benchmarks paint it into pictures, and the row check computes it
 * again to compare with the window's front image. The remaining functions read process figures and
 * the log as snapshots, which callers subtract or continue from.
 */
#include "bench/theater/window/support/window_bench.h"

#include "bench/library/support/large_library.h"
#include "foundation/files/digests.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"
#include "theater/views/album_browser.h"
#include "theater/window/frm_images/frm_images.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTime>

#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace zv::bench {

bool UseFullHdOffscreenScreen()
{
    const QByteArray platform = QByteArray("offscreen:configfile=") + ZV_SCREEN_CONFIG;
    // The last argument replaces a platform already set in the environment. True means only that
    // the variable was set.
    return ::setenv("QT_QPA_PLATFORM", platform.constData(), 1) == 0;
}

bool WriteLargeAlbumCache(const QString& root, int albums, int songsPerAlbum, int artists,
                          const std::function<void()>& adjust)
{
    QDir().mkpath(root);
    gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
    gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    InitLibraryModel();
    FillLargeLibrary(*gLibraryCompilation->Members, root, albums, songsPerAlbum, artists);
    if (adjust)
        adjust();
    TAlbumDiskCache cache(true);
    cache.SetModified(true);
    const bool saved = cache.Save(TAlbumDiskCache::DefaultPath());
    // The result is held in `saved`, so the albums are freed and the model shut down after a
    // failed save too.
    gLibraryCompilation->Members->ClearAndFreeAll(true);
    ShutdownLibraryModel();
    return saved;
}

QRgb FolderColor(const QString& folder)
{
    // Of the artist's and the album's folder names only, and not by qHash, which is seeded anew in
    // each process: the library lies in a temporary folder of another name in every run, and the
    // same library shows the same colours in each.
    const quint32 hash = CRC32OfString(folder.section(QLatin1Char('/'), -2).toUtf8());
    // Channels in steps of 40: two colours either match or differ far beyond JPEG's noise.
    const auto channel = [&](int shift) { return 20 + int((hash >> shift) % 6) * 40; };
    // Each channel takes one of six levels from 20 to 220: a shifted hash of 17 gives 17 % 6 = 5,
    // so 220. With 216 colours in all, different folders can share one.
    return qRgb(channel(0), channel(8), channel(16));
}

namespace {

bool nearColor(QRgb a, QRgb b)
{
    // The tolerance stays under half the step of 40, so no pixel matches two levels: 36 passes for
    // 20, 44 for 60, and 40 for neither.
    return std::abs(qRed(a) - qRed(b)) <= 16 && std::abs(qGreen(a) - qGreen(b)) <= 16
        && std::abs(qBlue(a) - qBlue(b)) <= 16;
}

}  // namespace

bool RowShowsFolderColors(TFrmImages& window)
{
    const TAlbumBrowser* browser = window.AlbumBrowser();
    // A library smaller than a row counts as full: 3 albums with 8 covers per row need 3 visible.
    if (!browser || browser->VisibleAlbums.empty()
        || int(browser->VisibleAlbums.size()) < std::min(browser->CoversPerRow, browser->AlbumCount))
        return false;
    const QImage& front = window.Surface().Front();
    for (const TAlbum* album : browser->VisibleAlbums) {
        const vcl::TRect r = browser->CoverRectOf(album);
        const QPoint middle((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        // The bounds test comes first because `pixel` needs a point inside the image.
        if (!front.rect().contains(middle) || !nearColor(front.pixel(middle), FolderColor(album->Folder)))
            return false;
    }
    return true;
}

TProcessUsage TProcessUsage::Now()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    // User and kernel time are added together.
    return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_minflt};
}

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    // The second field of statm counts pages, so 1000 pages of 4096 bytes give 4,096,000. If the
    // read fails the result is 0.
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

namespace {

QString logPath()
{
    return gServiceDir + QStringLiteral("/Logfile.txt");
}

}  // namespace

qint64 LogEnd()
{
    return QFile(logPath()).size();
}

QStringList LogStepTimes(qint64& offset, int startMsOfDay)
{
    QFile file(logPath());
    QStringList steps;
    // On failure `offset` stays as it was, so a later call can read the same lines.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return steps;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    offset = file.pos();
    for (const QString& line : lines) {
        // "hh:mm:ss:mmm Text"; a line of one blank marks a pause.
        const QTime at = QTime::fromString(line.left(12), QStringLiteral("hh:mm:ss:zzz"));
        if (!at.isValid())
            continue;
        // Position 13 skips the 12 characters of time and the blank: "10:00:01:250 Text" with a
        // start of 36000000 becomes "+1250 ms Text".
        steps.append(
            QStringLiteral("+%1 ms %2").arg(at.msecsSinceStartOfDay() - startMsOfDay).arg(line.mid(13)));
    }
    return steps;
}

}  // namespace zv::bench
