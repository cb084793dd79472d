/*
 * Cleans scraped lyrics and turns names into address keys by passing one string through ordered
 * steps, where a later step relies on what an earlier one did.
 */
#include "online/lyrics/lyrics_text.h"

#include "foundation/text/char_tables.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/text_utils.h"
#include "online/http/url_helpers.h"

namespace {

// Shorter texts that mention "instrumental" are a site's marker for a song without words.
constexpr int kInstrumentalMaxLength = 200;
constexpr int kMinLyricsLength = 20;

}  // namespace

bool CleanLyricsText(QString& Text)
{
    // CR LF is folded to LF first, or the next step would turn an existing CR LF into CR CR LF.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    for (const char* br : {"<br>", "<br >", "<br/>", "<br />", "<BR>", "<BR >", "<BR/>", "<BR />"})
        Text.replace(QLatin1String(br), QStringLiteral("\r\n"));
    // Tags go only after the breaks have become line ends, or lines parted by "<br>" alone would
    // run together.
    Text = TrimBlanks(StripEnclosedStr(Text, u"<", u">"));
    // Tested before the minimum length, so a bare "Instrumental" of 12 characters becomes the
    // marker instead of being dropped.
    if (Text.size() < kInstrumentalMaxLength && Text.toLower().contains(QLatin1String("instrumental"))) {
        Text = QStringLiteral("[Instrumental]");
        return true;
    }
    if (Text.size() < kMinLyricsLength
        || (Text.contains(QLatin1String("Your Name")) && Text.contains(QLatin1String("Your E-Mail")))
        || Text.contains(QLatin1String("haven't lyrics of"))) {
        Text.clear();
        return false;
    }
    // Decoded last, so a "<" written as "&lt;" is not stripped as a tag.
    Text = DecodeHtmlEntities(Text);
    return true;
}

QString MakeSite1Key(const QString& Text)
{
    QString key = Text;
    CapitalizeWords(key);
    // Both cuts apply in turn: "A-B - C" becomes "A-B", then "A".
    for (const char* dash : {" -", "-"}) {
        const qsizetype at = key.indexOf(QLatin1String(dash));
        if (at >= 0)
            key.truncate(at);
    }
    ReplaceChars(key, u"+/:;=@{}|\\^~[]\"%#<>!$", u"");
    return UrlEncode(key, QStringLiteral("_"), false);
}

QString MakeSite4Key(const QString& Text, const QString& Separator, bool MapCharsFlag, bool Utf8)
{
    QString key = Text;
    // Names of up to 3 characters keep theirs, so "!!!" does not end up empty here.
    if (key.size() > 3)
        ReplaceChars(key, u"&+,/:;=?@{}|\\^~[]\"%#<>!$.`", u"");
    if (MapCharsFlag)
        key = MapChars(key, gKeyCharsBlankTable);
    key = key.toUpper();
    if (Utf8)
        key = UrlEncode(key, Separator, true);
    if (!Separator.isEmpty())
        key.replace(Separator + Separator, Separator);
    return TrimBlanks(key);
}
