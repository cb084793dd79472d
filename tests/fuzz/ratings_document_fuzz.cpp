// Feeds arbitrary bytes as "Ratings.xml" to the ratings document: loading, reading, rating,
// selecting and saving must never crash, whatever the file holds.
#include "ratings-server/ratings_document.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder serves all runs of the process, so each run overwrites the file of the run
    // before.
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Ratings.xml"));
    {
        // The inner scope closes the file, which flushes the buffered bytes before LoadFile opens
        // it by name.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    RatingsDocument doc;
    if (doc.LoadFile(file) != com::S_OK)
        return 0;
    int rating = 0;
    doc.GetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 3, QStringLiteral("Intro"), &rating);
    doc.GetRating(QStringLiteral("Band"), QString(), 0, QString(), &rating);
    QString nodes;
    doc.GetNodes(QString(), QString(), QStringLiteral("//*"), &nodes);
    // An S_OK from LoadFile is not taken as proof of a loaded document: rating needs IsLoaded as
    // well, while saving is tried either way.
    if (doc.IsLoaded())
        doc.SetRating(QStringLiteral("Band"), QStringLiteral("Hits"), 0, QStringLiteral("Intro"), 1);
    doc.SaveFile(folder.filePath(QStringLiteral("Saved.xml")));
    return 0;
}
