/*
 * Converts a colour scheme between three forms: fill and text pairs by element, a flat array of
 * integers, and one line of text on disk. Reading runs from ReadSchemeFile to ParseSchemeText,
 * which fills the array from the front and asks MissingSchemeValue for the slots the line lacks;
 * writing runs through SchemeText to SaveFileSafely. Pairs and array share one layout, which
 * fillOf and textOf define. The name functions ignore case and judge a name against the list the
 * caller passes in.
 */
#include "theater/window/options/color_scheme_file.h"

#include "drawing/colors.h"
#include "foundation/files/safe_save.h"

#include <QFile>

namespace {

// Far more than the 56 values of a scheme line; what lies beyond is ignored anyway.
constexpr qint64 kMaxSchemeLineBytes = 64 * 1024;

// Fill and text of an element sit side by side: element 3 has its fill at 6 and its text at 7.
// Both functions are constexpr because MissingSchemeValue uses them as case labels.
constexpr int fillOf(int element)
{
    return 2 * element;
}
constexpr int textOf(int element)
{
    return 2 * element + 1;
}

vcl::TColor colorAt(const TSchemeValues& values, int index)
{
    return static_cast<vcl::TColor>(values[static_cast<std::size_t>(index)]);
}

int valueOf(vcl::TColor color)
{
    return static_cast<int>(color);
}

// Undoes that layout: index 7 gives element 7 / 2 = 3 and, being odd, its text colour. The index
// must lie within the scheme's values.
int designValue(int index)
{
    const TColorPair& pair = ColorElementInfos()[static_cast<std::size_t>(index / 2)].Default;
    return valueOf(index % 2 == 0 ? pair.Fill : pair.Text);
}

}  // namespace

TSchemeValues SchemeValuesOf(const TColorElements& elements)
{
    TSchemeValues values {};
    for (int e = 0; e < kColorElementCount; ++e) {
        values[static_cast<std::size_t>(fillOf(e))] = valueOf(elements[static_cast<std::size_t>(e)].Fill);
        values[static_cast<std::size_t>(textOf(e))] = valueOf(elements[static_cast<std::size_t>(e)].Text);
    }
    return values;
}

TColorElements ElementsOfScheme(const TSchemeValues& values)
{
    TColorElements elements;
    for (int e = 0; e < kColorElementCount; ++e)
        elements[static_cast<std::size_t>(e)] = {colorAt(values, fillOf(e)), colorAt(values, textOf(e))};
    return elements;
}

// The derived cases read other slots of `values`, so those must be filled before the call. Fill
// and text are decided separately: the fill of clrPlaylistFocusFrame is derived, while its text
// has no case and takes the built-in colour.
int MissingSchemeValue(const TSchemeValues& values, int index)
{
    const auto at = [&](int i) { return colorAt(values, i); };
    switch (index) {
    case fillOf(clrAlbumBrowserScrollControls):
        return valueOf(at(textOf(clrAlbumBrowser)));
    case fillOf(clrABAlbumLabel):
        return valueOf(at(fillOf(clrPreviewBands)));
    case textOf(clrABAlbumLabel):
        return valueOf(at(textOf(clrPreviewBands)));
    case fillOf(clrNavBarScrollControl):
        return valueOf(DarkenColor(at(fillOf(clrPreviewBands)), 40, true));
    case textOf(clrNavBarScrollControl):
        return valueOf(at(textOf(clrPreviewBands)));
    case fillOf(clrPlaylistFocusFrame):
        return valueOf(LightenColor(at(fillOf(clrMain)), 30, true));
    case fillOf(clrStatusMessages):
        return valueOf(at(fillOf(clrTopMenuBar)));
    case textOf(clrStatusMessages):
        return valueOf(at(textOf(clrTopMenuBar)));
    case fillOf(clrArtistInfo):
        return valueOf(at(fillOf(clrFrames)));
    case textOf(clrArtistInfo):
        return 0xC0C0C0;
    case fillOf(clrHistory):
        return valueOf(at(fillOf(clrMain)));
    case textOf(clrHistory):
        return valueOf(DarkenColor(at(fillOf(clrMain)), 70, true));
    case textOf(clrAlbumBrowserMirrorFont):
        return valueOf(LightenColor(at(fillOf(clrAlbumBrowser)), 50, true));
    default:
        return designValue(index);
    }
}

std::optional<TSchemeValues> ParseSchemeText(const QByteArray& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype end = text.indexOf('\n');
    // A text without a line end is taken whole, and trimming also drops the "\r" of a Windows line
    // end.
    QList<QByteArray> tokens = text.left(end < 0 ? text.size() : end).trimmed().split('|');
    // Every value is followed by "|": the piece after the last one is no value.
    if (!tokens.isEmpty() && tokens.constLast().trimmed().isEmpty())
        tokens.removeLast();
    TSchemeValues values {};
    // The upward order matters: MissingSchemeValue gets the half-filled array and must find the
    // earlier values, read or derived, already in place.
    for (int i = 0; i < kSchemeValueCount; ++i) {
        if (i < tokens.size()) {
            bool ok = false;
            const int value = tokens[i].trimmed().toInt(&ok);
            // An empty piece between two bars is no number either: "5||7|" gives 5, 0 and 7, and
            // the slots from 3 on count as missing.
            values[static_cast<std::size_t>(i)] = ok ? value : 0;
        } else {
            values[static_cast<std::size_t>(i)] = MissingSchemeValue(values, i);
        }
    }
    return values;
}

QByteArray SchemeText(const TSchemeValues& values)
{
    QByteArray text;
    for (const int value : values)
        text += QByteArray::number(value) + '|';
    return text + '\n';
}

std::optional<TSchemeValues> ReadSchemeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The longest line SchemeText makes is 56 times 11 characters and a bar, 672 bytes, far below
    // the limit. A failed read gives an empty array, which ParseSchemeText turns into nothing.
    return ParseSchemeText(file.read(kMaxSchemeLineBytes));
}

bool WriteSchemeFile(const QString& path, const TSchemeValues& values)
{
    return SaveFileSafely(path, SchemeText(values), 0);
}

bool IsStandardSchemeName(const QString& name)
{
    static const QStringList kStandard = {
        QStringLiteral("Mirror"),         QStringLiteral("Default"),    QStringLiteral("Candy-Store"),
        QStringLiteral("Jungle"),         QStringLiteral("Classic"),    QStringLiteral("Lilac Times"),
        QStringLiteral("Ocean Twilight"), QStringLiteral("Snow White"),
    };
    return kStandard.contains(name, Qt::CaseInsensitive);
}

TSchemeNameCheck CheckSchemeName(const QString& name, const QStringList& names, int self)
{
    if (name.isEmpty())
        return TSchemeNameCheck::Empty;
    if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return TSchemeNameCheck::BadCharacter;
    for (int i = 0; i < names.size(); ++i) {
        // Skipping `self` lets a scheme change just the case of its own name; -1 equals no index,
        // so a new name is held against the whole list.
        if (i != self && names[i].compare(name, Qt::CaseInsensitive) == 0)
            return TSchemeNameCheck::Taken;
    }
    return TSchemeNameCheck::Ok;
}

QString CopySchemeName(const QString& custom, const QStringList& names)
{
    // Takes the first gap: with "Custom1" and "custom3" present the result is "Custom2". The loop
    // ends because a finite list cannot hold every number.
    for (int number = 1;; ++number) {
        const QString name = custom + QString::number(number);
        if (!names.contains(name, Qt::CaseInsensitive))
            return name;
    }
}
