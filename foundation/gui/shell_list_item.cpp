/*
 * Derives an extension and a size text from a file's data.
 */
#include "foundation/gui/shell_list_item.h"

#include <QLocale>

QString TShellListItem::Extension() const
{
    // ".profile" (dot at 0) and "README" (-1) both give none.
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : Name.mid(dot + 1);
}

QString ShellSizeText(std::uint64_t bytes)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(qulonglong((bytes + 1023) / 1024)) + QStringLiteral(" KB");
}
