// Feeds arbitrary bytes as an M3U playlist to the playlist reader (with and without its comment
// lines) and as "Ratings.xml" to the plain-text ratings reader: neither may crash, and the
// playlist read with its other lines never has fewer entries than without them.
#include "library/files/ratings_text_scanner.h"
#include "library/files/winamp_playlist.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class CountingSink : public TRatingsTextSink {
public:
    void Artist(const QString& name) override { size_ += name.size(); }
    void Album(const QString& title, bool, int) override { size_ += title.size(); }
    void Song(const QString& title, int, int) override { size_ += title.size(); }

private:
    qsizetype size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("list.m3u"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(bytes);
    }
    bool relative = false;
    const QStringList entries = TWinampPlaylist::LoadPlaylist(file, relative, false);
    const QStringList all = TWinampPlaylist::LoadPlaylist(file, relative, true);
    if (all.size() < entries.size())
        std::abort();

    CountingSink sink;
    ScanRatingsText(bytes, sink);
    return 0;
}
