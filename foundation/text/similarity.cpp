/*
 * Rates how alike two names or titles are, as a score or as a yes or no against a threshold. The
 * name-level functions build matching keys and pass them to the key-level ones, which end in
 * TextSimilarity and the one constant engine; the IsSame tests compare that score with the
 * threshold. The FindBest functions run a score over a list and keep the highest. MatchScore works
 * without a distance: it locates a normalised term and grades the place by its word borders.
 */
#include "foundation/text/similarity.h"

#include "foundation/text/matching_keys.h"
#include "foundation/text/text_utils.h"

#include <algorithm>

namespace {

// Initialised at compile time, so it is ready even for code that runs while other global objects
// are being constructed.
constinit const TLevenshtein gEngine;

QString cutLower(const QString& text, int n)
{
    // QString::left takes a negative count as the whole text; the clamp makes a negative n give an
    // empty one.
    QString cut = text.left(std::max(0, n));
    for (QChar& c : cut) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return cut;
}

double keySimilarity(const QString& keyA, const QString& keyB, bool lengthCheck)
{
    // Key lengths 6 and 10 give a ratio of 0.6 and end here without computing a distance; 2 and 3
    // give 0.667 and go on.
    if (lengthCheck && LengthRatio(keyA, keyB) < 0.66)
        return 0.0;
    return TextSimilarity(keyA, keyB);
}

}  // namespace

const TLevenshtein& gSimilarityEngine = gEngine;

double TextSimilarity(const QString& a, const QString& b)
{
    return gSimilarityEngine.Similarity(a, b);
}

bool TextSimilarityAtLeast(const QString& a, const QString& b, double threshold)
{
    return gSimilarityEngine.IsSimilar(a, b, threshold);
}

double LengthRatio(const QString& a, const QString& b)
{
    // Tested first so that two empty texts give 1.0 and do not fall into the zero case below.
    if (a.size() == b.size())
        return 1.0;
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    return static_cast<double>(std::min(a.size(), b.size()))
        / static_cast<double>(std::max(a.size(), b.size()));
}

int CompareTextFuzzy(const QString& a, const QString& b, int n, double threshold)
{
    const QString ca = cutLower(a, n);
    const QString cb = cutLower(b, n);
    // Both texts must be longer than 3 here, while SameTextFuzzy asks it of either one: "abc" and
    // "abcd" at threshold 0.7 are ordered by the locale here but are the same there, with
    // similarity 0.75.
    if (ca.size() > 3 && cb.size() > 3 && TextSimilarity(ca, cb) > threshold)
        return 0;
    return QString::localeAwareCompare(ca, cb);
}

bool SameTextFuzzy(const QString& a, const QString& b, int n, double threshold)
{
    // A song list's merge asks this of every pair of its titles: the answers that need no
    // distance (texts equal but for ASCII case, lengths too far apart) are given without
    // copying the texts. They are the answers TextSimilarity's formula gives.
    const QStringView x = QStringView(a).left(std::max(0, n));
    const QStringView y = QStringView(b).left(std::max(0, n));
    if (x.size() > 3 || y.size() > 3) {
        // The comparison is strict, so a threshold of 1.0 gives false even for equal texts.
        if (SameTextAscii(x, y))
            return 1.0 > threshold;
        // The distance is at least the difference of the lengths.
        const qsizetype shortest = std::min(x.size(), y.size());
        const double longest = double(std::max(x.size(), y.size()));
        // Lengths 4 and 10 differ by 6, so the similarity is at most 0.4; at threshold 0.8 the
        // answer is false without a distance.
        const double atMost = shortest == 0 ? 0.0 : std::max(0.0, 1.0 - double(longest - shortest) / longest);
        if (!(atMost > threshold))
            return false;
    }
    const QString ca = cutLower(a, n);
    const QString cb = cutLower(b, n);
    if (ca.size() > 3 || cb.size() > 3)
        return TextSimilarity(ca, cb) > threshold;
    return QString::localeAwareCompare(ca, cb) == 0;
}

double ArtistKeySimilarity(const QString& keyA, const QString& keyB, bool lengthCheck)
{
    return keySimilarity(keyA, keyB, lengthCheck);
}

double AlbumKeySimilarity(const QString& keyA, const QString& keyB, bool lengthCheck)
{
    return keySimilarity(keyA, keyB, lengthCheck);
}

double ArtistSimilarity(const QString& nameA, const QString& nameB, bool lengthCheck, bool keyBOnly,
                        bool keepBlanks, int maxLength)
{
    const QString keyA = keyBOnly ? nameA : MakeArtistKey(nameA, keepBlanks, maxLength);
    return ArtistKeySimilarity(keyA, MakeArtistKey(nameB, keepBlanks, maxLength), lengthCheck);
}

double AlbumSimilarity(const QString& titleA, const QString& titleB, bool lengthCheck, bool keyBOnly,
                       bool keepBlanks, int maxLength, bool dropThe)
{
    // Both titles must get their keys with the same settings to be comparable; this one place
    // fixes them: "various" is kept and a bracket ends the key.
    const auto key = [&](const QString& title) {
        return MakeAlbumKey(title, keepBlanks, maxLength, false, dropThe, true);
    };
    const QString keyA = keyBOnly ? titleA : key(titleA);
    return AlbumKeySimilarity(keyA, key(titleB), lengthCheck);
}

double TitleSimilarity(const QString& titleA, const QString& titleB, bool lengthCheck)
{
    double best = 0.0;
    // The cut pass makes "Hello (Live)" equal to "Hello"; the full pass still compares "Love (Me
    // Do)" with "Love Me Do" beyond the bracket. A failed length check skips only its own pass,
    // and 0 remains if both fail.
    for (bool cut : {true, false}) {
        const QString keyA = MakeSongTitleKey(titleA, false, 30, cut);
        const QString keyB = MakeSongTitleKey(titleB, false, 30, cut);
        if (lengthCheck && LengthRatio(keyA, keyB) < 0.55)
            continue;
        best = std::max(best, TextSimilarity(keyA, keyB));
    }
    return best;
}

bool IsSameArtistKey(const QString& keyA, const QString& keyB, bool lengthCheck, double threshold,
                     bool allowPrefixOrSuffix)
{
    return ArtistKeySimilarity(keyA, keyB, lengthCheck) >= threshold
        || (allowPrefixOrSuffix && IsPrefixOrSuffix(keyA, keyB, 6, false));
}

bool IsSameAlbumKey(const QString& keyA, const QString& keyB, bool lengthCheck, double threshold,
                    bool allowPrefixOrSuffix)
{
    return AlbumKeySimilarity(keyA, keyB, lengthCheck) >= threshold
        || (allowPrefixOrSuffix && IsPrefixOrSuffix(keyA, keyB, 6, false));
}

bool IsSameArtist(const QString& nameA, const QString& nameB, bool allowPrefixOrSuffix, double threshold,
                  bool lengthCheck, bool keyBOnly, bool keepBlanks, int maxLength)
{
    // The prefix test reads the names as given, not their keys, so it is case-sensitive: "Beatles"
    // ends "The Beatles" and matches whatever the score. Mind the parameter order, which differs
    // from IsSameArtistKey: bool and double convert silently.
    return ArtistSimilarity(nameA, nameB, lengthCheck, keyBOnly, keepBlanks, maxLength) >= threshold
        || (allowPrefixOrSuffix && IsPrefixOrSuffix(nameA, nameB, 6, false));
}

bool IsSameAlbum(const QString& titleA, const QString& titleB, bool lengthCheck, double threshold,
                 bool keyBOnly, bool keepBlanks, int maxLength)
{
    return AlbumSimilarity(titleA, titleB, lengthCheck, keyBOnly, keepBlanks, maxLength, false) >= threshold;
}

bool IsSameTitle(const QString& titleA, const QString& titleB, bool lengthCheck, double threshold)
{
    return TitleSimilarity(titleA, titleB, lengthCheck) >= threshold;
}

bool IsPrefixOrSuffix(const QString& a, const QString& b, int minLength, bool startOnly)
{
    minLength = std::max(minLength, 2);
    if (a.size() < minLength || b.size() < minLength)
        return false;
    if (startOnly)
        return QStringView(a).left(minLength) == QStringView(b).left(minLength);
    // Even identical texts give false here; the callers accept those through their similarity
    // score.
    if (a.size() == b.size())
        return false;
    const QString& shorter = a.size() < b.size() ? a : b;
    const QString& longer = a.size() < b.size() ? b : a;
    const qsizetype pos = longer.indexOf(shorter);
    return pos == 0 || (pos > 0 && pos + shorter.size() == longer.size());
}

int FindBestMatch(const QString& text, const QStringList& list, const TScoreFunction& score, bool flag,
                  double& bestScore)
{
    bestScore = 0.0;
    int best = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const double s = score(text, list[i], flag);
        // The strict comparison keeps the first of equal scores, and bestScore stays 0 when -1 is
        // returned.
        if (s > 0.0 && s > bestScore) {
            bestScore = s;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int FindBestArtist(const QString& name, const QStringList& list)
{
    double bestScore = 0.0;
    return FindBestMatch(
        name, list,
        [](const QString& a, const QString& b, bool) {
            // No threshold applies, so even a weak likeness yields an index; callers that need a
            // minimum must check it themselves.
            return ArtistSimilarity(a, b, false, false, true, 30);
        },
        false, bestScore);
}

int FindBestTitle(const QString& title, const QStringList& list, double threshold)
{
    double bestScore = 0.0;
    return FindBestMatch(
        title, list,
        [threshold](const QString& a, const QString& b, bool) {
            const double s = TitleSimilarity(a, b, true);
            // A score below the threshold becomes 0, which FindBestMatch never picks, so a list
            // without a good match gives -1.
            return s >= threshold ? s : 0.0;
        },
        false, bestScore);
}

int PosNormalized(const QString& needle, const QString& text)
{
    const qsizetype t = needle.size();
    const qsizetype x = text.size();
    if (t == 0 || x == 0 || x < t)
        return 0;
    for (qsizetype start = 0; start + t <= x; ++start) {
        qsizetype i = 0;
        // Only the text is mapped; the needle must already be in the table's output form, as
        // NormalizeWords leaves it, or it is not found.
        while (i < t && MapChar(text[start + i], gKeyCharsBlankTable) == needle[i])
            ++i;
        if (i == t)
            return static_cast<int>(start + 1);
    }
    return 0;
}

double MatchScore(const QString& term, const QString& text)
{
    const qsizetype t = term.size();
    const qsizetype x = text.size();
    if (t <= 0 || x < t)
        return 0.0;
    const qsizetype p = PosNormalized(term, text);
    if (p == 0)
        return 0.0;
    if (p == 1 && t == x)
        return 1.0;
    const bool startsWord = p == 1 || text[p - 2] == QLatin1Char(' ');
    const bool endsWord = p - 1 + t == x || text[p - 1 + t] == QLatin1Char(' ');
    const double dx = static_cast<double>(x);
    // "moon" in "blue moon" has p 6, t 4 and x 9 and adds about 0.003 to its 0.9. The term does
    // not exceed 0.01, less than the gap between grades, so it only orders matches of the same
    // grade.
    const double position = (static_cast<double>(p) / dx) * 0.01 * (static_cast<double>(t) / dx);
    const double first = p == 1 ? 0.05 : 0.0;
    if (startsWord && endsWord)
        return 0.9 + first + position;
    if (startsWord)
        return 0.8 + first + position;
    if (endsWord)
        return 0.7 + position;
    return 0.6 + position;
}
