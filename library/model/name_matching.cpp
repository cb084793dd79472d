/*
 * Decides whether two names count as the same and, if not, how they sort. The comparing functions
 * first bring both texts into a common form, usually a key, then ask SimilarTexts or
 * SimilarOrPrefix; a match gives 0, and only a mismatch falls through to a text order of the same
 * forms. CompareAlbumKeys alone takes its closeness from gMultiAlbumSettings; the others get it
 * from the caller.
 */
#include "library/model/name_matching.h"

#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/multi_album_settings.h"

QString ArtistNameKey(const QString& name, bool keepBlanks)
{
    return MakeArtistKey(name, keepBlanks, 30);
}

QString AlbumTitleKey(const QString& title)
{
    return MakeAlbumKey(title, false, 30, false, false, true);
}

// Settles the cheap cases before the similarity is computed. One empty text against a filled one
// is left to TextSimilarityAtLeast.
bool SimilarTexts(const QString& a, const QString& b, double closeness)
{
    if (a.isEmpty() && b.isEmpty())
        return true;
    if (!a.isEmpty() && a == b)
        return true;
    return TextSimilarityAtLeast(a, b, closeness);
}

bool SimilarNormalizedTexts(const QString& a, const QString& b, int maxLength, double closeness)
{
    return SimilarTexts(MakeAlbumKey(a, false, maxLength, false, false, true),
                        MakeAlbumKey(b, false, maxLength, false, false, true), closeness);
}

bool SimilarOrPrefix(const QString& a, const QString& b, int minLength, double closeness)
{
    if (SimilarTexts(a, b, closeness))
        return true;
    const QString& shorter = a.size() <= b.size() ? a : b;
    const QString& longer = a.size() <= b.size() ? b : a;
    // The minimum keeps short names from matching everything they begin: at 9, "pink floyd" (10
    // characters) matches "pink floyd tribute", but "genesis" (7) does not match "genesis
    // revisited" this way.
    return shorter.size() >= minLength && longer.startsWith(shorter);
}

namespace {
// The next run of digits at or after `pos` (empty at the end); `pos` moves past it.
QStringView nextNameNumber(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && !text[pos].isDigit())
        ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && text[pos].isDigit())
        ++pos;
    // The view points into the caller's string and is valid only as long as that string is
    // unchanged.
    return QStringView(text).mid(start, pos - start);
}

bool sameNameNumbers(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        const QStringView x = nextNameNumber(a, i);
        const QStringView y = nextNameNumber(b, j);
        // Digits are compared as text and in order, so "01" and "1" differ. When one name runs out
        // of numbers first, its empty run differs from the other's digits and the answer is false.
        if (x != y)
            return false;
        if (x.isEmpty())
            return true;
    }
}
}  // namespace

bool SimilarOrPrefixSameNumbers(const QString& a, const QString& b, int minLength, double closeness)
{
    // Differing numbers do not settle the matter: the beginning is still tested below, so "artist
    // 1" can match "artist 1 and 2".
    if (SimilarTexts(a, b, closeness) && sameNameNumbers(a, b))
        return true;
    const QString& shorter = a.size() <= b.size() ? a : b;
    const QString& longer = a.size() <= b.size() ? b : a;
    if (shorter.size() < minLength || !longer.startsWith(shorter))
        return false;
    // "Artist 1" begins "Artist 13", but the next character is a digit too, so the number is cut
    // and the names stay apart. The size test comes first because equal lengths leave no next
    // character to read.
    const bool cutsNumber
        = longer.size() > shorter.size() && shorter.back().isDigit() && longer[shorter.size()].isDigit();
    return !cutsNumber;
}

bool SimilarArtistNames(const QString& a, const QString& b, int limit, int minLength, double closeness)
{
    return SimilarOrPrefix(MakeArtistKey(a, true, limit), MakeArtistKey(b, true, limit), minLength,
                           closeness);
}

QString WithoutLeadingThe(const QString& text)
{
    // "The Who" becomes "Who" and "The The" becomes "The"; a bare "The " is kept, so the result is
    // not empty.
    if (text.size() > 4 && text.startsWith(QLatin1String("the "), Qt::CaseInsensitive))
        return text.mid(4);
    return text;
}

int CompareArtistNames(const QString& a, const QString& b, bool useTextKey, double closeness, bool keyOption,
                       bool normalize)
{
    QString x = a;
    QString y = b;
    // Three forms: keys when normalizing, of the kind useTextKey picks; the names without a
    // leading "The " when neither flag is set; the names as given when only useTextKey is set.
    // keyOption matters only for the keys.
    if (normalize) {
        x = useTextKey ? MakeTextKey(a, keyOption, 30) : MakeArtistKey(a, keyOption, 30);
        y = useTextKey ? MakeTextKey(b, keyOption, 30) : MakeArtistKey(b, keyOption, 30);
    } else if (!useTextKey) {
        x = WithoutLeadingThe(a);
        y = WithoutLeadingThe(b);
    }
    if (SimilarOrPrefix(x, y, 9, closeness))
        return 0;
    return LocaleCompareText(x, y);
}

bool SimilarAlbumTitle(const QString& title, const QString& key, double closeness)
{
    return SimilarTexts(AlbumTitleKey(title), key, closeness);
}

int CompareAlbumTitles(const QString& a, const QString& b, double closeness)
{
    const QString x = AlbumTitleKey(a);
    const QString y = AlbumTitleKey(b);
    if (SimilarTexts(x, y, closeness))
        return 0;
    return CompareTextAscii(x, y);
}

int CompareAlbumKeys(const TAlbum* a, const TAlbum* b)
{
    const QString& x = a->TitleKey;
    const QString& y = b->TitleKey;
    if (!gMultiAlbumSettings->AlbumClosenessEnabled)
        return CompareTextAscii(x, y);
    // Empty keys are settled before the similarity test: two are equal, and one sorts ahead of any
    // filled key.
    if (x.isEmpty() && y.isEmpty())
        return 0;
    if (x.isEmpty())
        return -1;
    if (y.isEmpty())
        return 1;
    if (SimilarTexts(x, y, gMultiAlbumSettings->GetAlbumCloseness()))
        return 0;
    return CompareTextAscii(x, y);
}
