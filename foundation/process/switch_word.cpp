#include "foundation/process/switch_word.h"

#include "platform/files/file_name_bytes.h"

#include <unistd.h>

QStringList WithoutSwitchWord(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return arguments;
    const QString& first = arguments.front();
    // By the path's own bytes: QFileInfo finds no path whose name is not valid UTF-8.
    if (!first.startsWith(QLatin1Char('/')) || ::access(EncodeFileNameBytes(first).constData(), F_OK) == 0)
        return arguments;
    return arguments.mid(1);
}
