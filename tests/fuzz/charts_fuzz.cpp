// Feeds arbitrary bytes as the play charts "Charts.mpc" to the chart manager: loading, counting
// the plays into a library and saving must never crash, whatever the file holds.
#include "library/files/chart_manager.h"
#include "library/model/album_list.h"
#include "library/model/model_globals.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        InitLibraryModel();
        return true;
    }();
    (void)initialised;
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Charts.mpc"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TChartManager charts;
    charts.Now = [] { return 45000.5; };
    if (!charts.LoadFromFile(file))
        return 0;
    TAlbumList library;
    charts.BuildChartAlbums(library);
    charts.SaveToFile(folder.filePath(QStringLiteral("Saved.mpc")));
    return 0;
}
