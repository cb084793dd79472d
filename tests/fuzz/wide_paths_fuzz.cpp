// Names taken from tags must never lead a built path out of the folder it is joined to, and
// the path texts must stay well-behaved on any input.
#include "foundation/files/wide_paths.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString folder = QStringLiteral("/music/Artist");
    for (bool allowPath : {false, true}) {
        const QString name = MakeValidFileName(text, allowPath);
        if (!PathStaysInFolder(folder, JoinPath(folder, name)))
            std::abort();
        if (!allowPath && name.contains(QLatin1Char('/')))
            std::abort();
    }
    const QString canonical = CanonicalizePathW(text);
    if (canonical.split(QLatin1Char('/')).contains(QStringLiteral(".")) && canonical != QStringLiteral("."))
        std::abort();
    RelativePathW(folder, text);
    RelativePathW(text, folder);
    ShortenPathW(text);
    IsUNCPath(text);
    PathDepth(text);
    return 0;
}
