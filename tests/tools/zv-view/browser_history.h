#pragma once

// The album browser's window part that the navigation history works on in zv-view: the
// window's album filters and order over the library's albums, its navigation history in the
// home folder's "NavHistory.mpc" (restored at the start, committed and saved at the end, as the
// window does), and the commands of standard input that change them as the window's controls
// would, each recording its step:
//   filter rating N     the rating filter on for ratings N..3 (N -1..3)
//   filter year Y1 Y2   the year filter on for Y1..Y2
//   sort N              the album order of the sort table's index N (-1 the default)
//   search TEXT         the album search for TEXT; "search" alone ends it
//   back, forward       one step through the history
// Each answers "history CAPTION shown=N back=B forward=F" (the live caption, the albums shown,
// the steps each way), or "error TEXT".

#include "tests/support/browser_filter_host.h"
#include "theater/views/nav_history.h"

#include <QString>

#include <vector>

class TAlbum;

namespace zv::view {

class BrowserHistory {
public:
    explicit BrowserHistory(const std::vector<TAlbum*>& albums);
    ~BrowserHistory();
    BrowserHistory(const BrowserHistory&) = delete;
    BrowserHistory& operator=(const BrowserHistory&) = delete;

    // Whether the command is one of the above (it ran then).
    bool Command(const QString& command, const QString& argument);
    // The shown list, standing on the row's first album.
    TAlbumListIterator* Iterator() { return &host_.iterator; }
    const TAlbumListIterator* Iterator() const { return &host_.iterator; }
    int ShownCount() const { return int(host_.ShownAlbums().size()); }
    int SortIndex() { return host_.GetSortIndex(); }
    TNavHistory* History() { return &history_; }

private:
    QString filter(const QString& argument);
    QString sort(const QString& argument);

    zv::test::BrowserFilterHost host_;
    TNavHistory history_;
};

}  // namespace zv::view
