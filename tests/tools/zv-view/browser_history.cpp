/*
 * Turns text commands into changes of an album browser's filters, order and search, and records
 * them as steps of a navigation history. Command passes each line to the host first and only then
 * to the history, which was built on that same host, and prints where the history stands
 * afterwards. The constructor loads the saved history and applies its current state to the host;
 * the destructor commits and saves it.
 */
#include "tests/tools/zv-view/browser_history.h"

#include "foundation/process/environment.h"
#include "library/model/album_orders.h"
#include "tests/tools/zv-view/commands.h"

#include <QStringList>

namespace zv::view {
namespace {

// The number of an argument; false when it is none.
bool historyNumber(const QString& text, int& value)
{
    // On failure toInt answers 0, so value is overwritten even when the result is false.
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

}  // namespace

// host_ is declared before history_ and so is built first and destroyed last; history_ is
// constructed on it.
BrowserHistory::BrowserHistory(const std::vector<TAlbum*>& albums) : host_(albums), history_(host_)
{
    // A history without a file keeps the first album of the first paint, so that stepping back
    // to the start shows the row as it was.
    if (!history_.LoadFromFile(gMyFolder + QStringLiteral("/NavHistory.mpc")))
        history_.FocusPending = true;
    // The window restores where the history stands when it is first shown.
    history_.Current->ApplyToBrowser(true);
}

BrowserHistory::~BrowserHistory()
{
    // Both members still exist while this body runs. The commit comes before the save, so that the
    // file holds its outcome.
    history_.Commit();
    history_.SaveToFile();
}

// Answers true for a known command even when it failed, as the "error" line is then its answer;
// false means only that the name is unknown.
bool BrowserHistory::Command(const QString& command, const QString& argument)
{
    QString error;
    if (command == QLatin1String("filter"))
        error = filter(argument);
    else if (command == QLatin1String("sort"))
        error = sort(argument);
    else if (command == QLatin1String("search") && argument.isEmpty()) {
        // The empty search has its own branch ahead of the general one, which would otherwise
        // begin a search for an empty text.
        host_.EndSearch();
        history_.LeaveSearch();
    } else if (command == QLatin1String("search")) {
        host_.BeginSearch(argument);
        history_.RecordChange();
    } else if (command == QLatin1String("back"))
        error = history_.GoBack(true) ? QString() : QStringLiteral("nothing back");
    else if (command == QLatin1String("forward"))
        error = history_.GoForward() ? QString() : QStringLiteral("nothing forward");
    else
        return false;
    if (!error.isEmpty()) {
        Print(QStringLiteral("error ") + error);
        return true;
    }
    Print(QStringLiteral("history %1 shown=%2 back=%3 forward=%4")
              .arg(history_.GetLiveCaption())
              .arg(ShownCount())
              .arg(history_.BackList.size())
              .arg(history_.ForwardList.size()));
    return true;
}

// All checks come before any change, so refused words leave the filters and the history as they
// were. "rating 2" sets the range 2..3. A year range spans fewer than 1000 steps: 1000 to 1999
// passes, 1000 to 2000 is refused.
QString BrowserHistory::filter(const QString& argument)
{
    const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int first = 0;
    int last = 0;
    if (words.size() == 2 && words[0] == QLatin1String("rating") && historyNumber(words[1], first)
        && first >= -1 && first <= 3) {
        host_.rating.SetEnabled(true);
        host_.rating.SetMinRating(first);
        host_.rating.SetMaxRating(3);
    } else if (words.size() == 3 && words[0] == QLatin1String("year") && historyNumber(words[1], first)
               && historyNumber(words[2], last) && first > 0 && first <= last && last - first < 1000) {
        host_.years.SetRange(first, last, false);
        host_.years.SetActive(true);
    } else {
        return QStringLiteral("usage: filter rating N (-1..3) | filter year Y1 Y2");
    }
    history_.RecordChange();
    return QString();
}

// The index is checked against the sort table, with -1 allowed below it; the change is recorded
// through RecordSortChange, not RecordChange as for filters and searches.
QString BrowserHistory::sort(const QString& argument)
{
    int index = 0;
    if (!historyNumber(argument, index) || index < -1 || index >= kSortTableSize)
        return QStringLiteral("usage: sort N (-1..%1)").arg(kSortTableSize - 1);
    host_.SetSortIndex(index);
    history_.RecordSortChange();
    return QString();
}

}  // namespace zv::view
