#include "foundation/process/switch_word.h"

#include <QFileInfo>

QStringList WithoutSwitchWord(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return arguments;
    const QString& first = arguments.front();
    if (!first.startsWith(QLatin1Char('/')) || QFileInfo::exists(first))
        return arguments;
    return arguments.mid(1);
}
