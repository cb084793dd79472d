// Site 1: a lyrics wiki's plain web API answering the lyrics inside "<pre>".
#include "online/lyrics/lyrics_fetch.h"
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_text.h"

#include "foundation/text/tokenizer.h"

namespace {

constexpr int kMinReply = 200;
constexpr int kMinText = 20;

}  // namespace

QString lyrics_pages::Site1Text(const QString& Reply)
{
    // Very short replies and the site's "try again" notice hold no lyrics. Checking them before
    // the extraction keeps such a notice from being returned as text.
    if (Reply.size() < kMinReply || Reply.toLower().contains(QLatin1String("please try back shortly")))
        return {};
    // The reply's own length is the limit, so the size of the lyrics is not restricted.
    const QString text = ExtractBetween(Reply, u"<pre>", u"</pre>", static_cast<int>(Reply.size()));
    if (text.size() < kMinText || text.toLower().contains(QLatin1String("not found")))
        return {};
    return text;
}

QString SearchLyricsSite1(const QString& Artist, const QString& Title, TkxHTTP& Http)
{
    const QString root = LyricsSiteRoot(1);
    if (root.isEmpty())
        return {};
    const QString url = root + QStringLiteral("/api.php?artist=") + MakeSite1Key(Artist)
        + QStringLiteral("&song=") + MakeSite1Key(Title);
    QString text = lyrics_pages::Site1Text(lyrics_fetch::PlainPage(Http, url));
    // An empty result makes SearchLyrics go on to the next site, so text that the cleaning rejects
    // must not be returned.
    if (text.isEmpty() || !CleanLyricsText(text))
        return {};
    return text;
}
