/*
 * Hands web addresses, local pages and filled search forms to the user's browser. Every open ends
 * in openAddress, which calls the function set by SetBrowserOpener or, without one, the shell's
 * open verb. Web addresses must pass isWebAddress first; local pages become file addresses and
 * skip that test. For a search, WriteWebQueryPage sends each template line through retargetForm
 * and then fillLine, adds the submitting script and saves a temporary file, which RunWebQuery
 * opens.
 */
#include "online/services/web_browser.h"

#include "foundation/system/system_services.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/string_list.h"
#include "online/http/url_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <array>
#include <mutex>

namespace {

// Waits for window.onload, so the form exists by the time forms[0] is read, wherever the script
// stands in the page.
const QLatin1String kSubmitScript(
    "<script language=\"JScript\">function fnSubmit(){document.forms[0].submit();}window.onload = "
    "fnSubmit;</script>");

// Guards gOpener, which SetBrowserOpener may replace while openAddress reads it.
std::mutex gOpenerMutex;
std::function<bool(const QString&)> gOpener;

bool openAddress(const QString& address)
{
    std::function<bool(const QString&)> opener;
    {
        // Only the copy is made under the lock. The opener runs after it is released, so it may
        // itself call SetBrowserOpener without deadlocking on this non-recursive mutex.
        std::lock_guard lock(gOpenerMutex);
        opener = gOpener;
    }
    if (opener)
        return opener(address);
    // By the ShellExecute convention, results up to 32 are error codes.
    return ShellExecuteWithArgs(0, QStringLiteral("open"), address) > 32;
}

bool isWebAddress(const QString& url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString htmlEscaped(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // toHtmlEscaped leaves the single quote alone, which would end an attribute value written in
    // single quotes.
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

// Whether position `at` of the line lies inside the value of an href, action or src attribute.
bool insideAddress(const QString& line, qsizetype at)
{
    // A ">" after the last "<" means the tag is already closed: in "<b>%ARTIST</b>" the
    // placeholder is plain text, not part of an attribute.
    const qsizetype open = line.lastIndexOf(QLatin1Char('<'), at);
    if (open < 0 || line.lastIndexOf(QLatin1Char('>'), at) > open)
        return false;
    const qsizetype equals = line.lastIndexOf(QLatin1Char('='), at);
    if (equals <= open)
        return false;
    // Walks back over blanks and then over letters, so "action =" still yields the name "action".
    qsizetype end = equals;
    while (end > open && line[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > open && (line[start - 1].isLetter()))
        --start;
    const QString name = line.mid(start, end - start).toLower();
    return name == QLatin1String("href") || name == QLatin1String("action") || name == QLatin1String("src");
}

struct Placeholder {
    QLatin1String name;
    QString value;
};

QString fillLine(const QString& line, const std::array<Placeholder, 6>& placeholders)
{
    QString filled;
    qsizetype i = 0;
    while (i < line.size()) {
        const Placeholder* match = nullptr;
        // Matching is case-sensitive, and a "%" that starts no placeholder, as in "width=100%", is
        // copied unchanged.
        if (line[i] == QLatin1Char('%')) {
            for (const Placeholder& placeholder : placeholders) {
                if (QStringView(line).mid(i).startsWith(placeholder.name)) {
                    match = &placeholder;
                    break;
                }
            }
        }
        if (!match) {
            filled += line[i++];
            continue;
        }
        // The position is judged on the template line, not on the filled text, so quotes or angle
        // brackets in an earlier value cannot shift the result. URL encoding comes before HTML
        // escaping, because the browser undoes the HTML layer first.
        const QString value
            = insideAddress(line, i) ? UrlEncode(match->value, QStringLiteral("+"), true) : match->value;
        filled += htmlEscaped(value);
        // Moves past the placeholder in the template; the inserted value is not scanned, so an
        // artist called "%ALBUM" stays as it is.
        i += match->name.size();
    }
    return filled;
}

QString retargetForm(const QString& line, bool newWindow)
{
    const QString lower = line.toLower();
    if (line.size() <= 10 || !lower.contains(QLatin1String("<form")))
        return line;
    qsizetype at = lower.indexOf(QLatin1String("target="));
    if (at < 0)
        at = lower.indexOf(QLatin1Char('>'));
    if (at < 0)
        return line;
    // With a new window, '<form action="x" target="_self">' is cut before "target=" and ends in '
    // target="_blank">'. The closing bracket is part of both endings because the cut removes the
    // original one.
    return line.left(at) + (newWindow ? QStringLiteral(" target=\"_blank\">") : QStringLiteral(">"));
}

}  // namespace

void SetBrowserOpener(std::function<bool(const QString& address)> opener)
{
    std::lock_guard lock(gOpenerMutex);
    gOpener = std::move(opener);
}

bool OpenUrlInBrowser(const QString& URL)
{
    const QString address
        = URL.toLower().contains(QLatin1String("http")) ? URL : QStringLiteral("http://") + URL;
    return isWebAddress(address) && openAddress(address);
}

bool NavigateWebBrowser(const QString& URL, bool External)
{
    if (External)
        return OpenUrlInBrowser(URL);
    return isWebAddress(URL) && openAddress(URL);
}

bool OpenLocalPage(const QString& File)
{
    // The path is made absolute because a file address cannot express one relative to the working
    // directory.
    return QFileInfo(File).isFile()
        && openAddress(QUrl::fromLocalFile(QFileInfo(File).absoluteFilePath()).toString());
}

QString RunWebQuery(int QueryType, const QString& TemplateFile, const QString& Artist, bool NewWindow,
                    const QString& Album)
{
    const QString page = WriteWebQueryPage(QueryType, TemplateFile, Artist, NewWindow, Album);
    if (!page.isEmpty())
        openAddress(QUrl::fromLocalFile(page).toString());
    // The path is returned even if the browser did not start, so a non-empty result means written,
    // not shown.
    return page;
}

QString WriteWebQueryPage(int QueryType, const QString& TemplateFile, const QString& Artist, bool NewWindow,
                          const QString& Album)
{
    TXStringList lines;
    try {
        lines.LoadFromFileW(TemplateFile);
    } catch (const EStringListError&) {
        return {};
    }
    if (lines.Count() == 0)
        return {};
    const QString artistWords = MakeArtistQuery(Artist, 25, QStringLiteral("+"), QStringLiteral("the "));
    const QString albumWords = MakeAlbumQuery(Album, 25, {}, QStringLiteral("+"));
    // Both helpers take their argument by value, since replace works in place and the "+"-joined
    // words are needed again: "daft+punk" gives "daft_punk" here and "daft punk" below.
    const auto underscored = [](QString words) { return words.replace(QLatin1Char('+'), QLatin1Char('_')); };
    const auto blanked = [](QString words) { return words.replace(QLatin1Char('+'), QLatin1Char(' ')); };
    // No name is a prefix of another, so the order of the entries does not affect which one
    // fillLine finds.
    const std::array<Placeholder, 6> placeholders {
        Placeholder {QLatin1String("%ART_IST"), underscored(artistWords)},
        Placeholder {QLatin1String("%AL_BUM"), underscored(albumWords)},
        Placeholder {QLatin1String("%TRACK"), blanked(artistWords)},
        Placeholder {QLatin1String("%ARTIST"), blanked(artistWords)},
        Placeholder {QLatin1String("%ALBUM"), blanked(albumWords)},
        Placeholder {QLatin1String("%QUERYTYPE"), QString::number(QueryType)}};

    QString page;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = fillLine(retargetForm(lines.Get(i), NewWindow), placeholders);
        // A form control named "submit" would hide the form's submit function, which the appended
        // script calls.
        if (!line.toLower().contains(QLatin1String("submit")))
            page += line + QLatin1Char('\n');
    }
    page += kSubmitScript;

    // The page holds the user's tag text: a file of this user alone, under a name no one else
    // can have prepared.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zorvane-query-XXXXXX.html"));
    // Otherwise the file would be deleted when this object goes out of scope, before the browser
    // could read it.
    file.setAutoRemove(false);
    if (!file.open() || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return {};
    const QByteArray bytes = page.toUtf8();
    // The flush brings out errors of buffered writing, such as a full disk, before the path is
    // handed on.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return {};
    file.close();
    return file.fileName();
}
