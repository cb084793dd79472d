/*
 * Finds an extension's type index by its position in gAudioExtensions, so that list must keep the
 * order of TAudioType; the path and extension checks build on this lookup.
 */
#include "tags/facade/audio_types.h"

#include "foundation/files/file_extensions.h"
#include "foundation/files/wide_paths.h"

namespace {

int ExtensionType(QStringView extension)
{
    const QStringList& extensions = gAudioExtensions;
    for (qsizetype i = 0; i < extensions.size(); ++i)
        if (extension.compare(extensions[i], Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

int AudioFileType(const QString& path)
{
    const QString ext = ExtractExtWithDot(path);
    // The dot is cut off before comparing, so ".MP3" is looked up as "MP3".
    return ext.isEmpty() ? -1 : ExtensionType(QStringView(ext).mid(1));
}

bool IsSupportedAudioExt(const QString& extension)
{
    return ExtensionType(extension) >= 0;
}

bool IsSupportedAudioFile(const QString& path)
{
    return AudioFileType(path) >= 0;
}

bool IsHttpPath(const QString& path)
{
    return path.size() >= 6 && path.startsWith(QLatin1String("http:"), Qt::CaseInsensitive);
}
