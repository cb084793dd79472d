#pragma once

#include "studio/identification/lookup_matching.h"
#include "studio/identification/lookup_release.h"
#include "studio/identification/lookup_runner.h"
#include "studio/rows/row_services.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFileRow;

// The album lookup of the Edit Tags tab: finds releases at MusicBrainz for the lookup edits'
// artist, album and title, loads one release, assigns its tracks to the file rows and offers its
// values as the "album lookup" source of the rows. Nothing reaches a file here.
//
// Answers from the reply cache are used at once; anything else is asked on the lookup runner, and
// the lookup goes on when the answer comes. Each query, folder change (Clear) and the end of the
// lookup starts a new generation; answers of an older one are dropped. Main thread only.

// The window's side of the lookup pane.
class TAlbumLookupHost {
public:
    virtual ~TAlbumLookupHost() = default;
    // The release drop-down: the release titles and the selected index (-1 with none).
    virtual void ShowReleases(const QStringList& titles, int selected) = 0;
    // The drop-down is disabled while a query's request runs.
    virtual void SetReleasesEnabled(bool enabled) = 0;
    // The track list shows the loaded release's tracks (none after a reset).
    virtual void ShowTracks(const TLookupRelease& release) = 0;
    // The year label: the year, or "no year".
    virtual void ShowYear(const QString& text) = 0;
    // The genre list: the offered genres and the selected one (-1 with none).
    virtual void ShowGenres(const QStringList& offered, int selected) = 0;
    // The lookup artist edit takes the service's spelling.
    virtual void SetLookupArtist(const QString& artist) = 0;
    // All rows refreshed keeping user values: with the lookup's values (the tracks matched again
    // first) or without them.
    virtual void RefreshAllRows(bool withLookup) = 0;
    // All rows refreshed keeping user values, with the lookup's values as the tracks are
    // matched now (another genre changes no track's row).
    virtual void RefreshLookupValues() = 0;
    virtual void ShowFocusedFields() = 0;
    virtual void ResortFileList() = 0;
    // The current file row, or null.
    virtual TFileRow* CurrentRow() = 0;
    // The focused file row, or null; and its repaint after a change by hand.
    virtual TFileRow* FocusedRow() = 0;
    virtual void RepaintFocusedRow() = 0;
    // The genre the tag templates remember for an artist, or empty.
    virtual QString RememberedGenre(const QString& artist) = 0;
    // The row rules' case rule: true when upper and lower case count as the same.
    virtual bool CaseInsensitive() const = 0;
};

// The arguments of AlbumQuery.
struct TAlbumQuery {
    QString Artist;
    QString Album;
    QString Title;
    bool RetryArtistOnly = false;
    bool CacheOnly = false;
    bool IgnoreAlbum = false;
    int Duration = 0;  // the file's seconds; orders a track search by closeness
};

class TAlbumLookup final : public TRowLookup {
public:
    // Nothing is owned; all must outlive the lookup.
    TAlbumLookup(TAlbumLookupHost& host, const TInfoSources& sources, const TRowListView& rows,
                 TLookupRunner& runner);

    // The match options (the window keeps them current with its menus).
    TLookupMatchOptions MatchOptions;

    // Runs a query and lists its releases. Then (when given) is called with whether releases were
    // listed: at once for an answer from the caches, later for one from the service, never for a
    // query repeated unchanged, dropped by a newer one or that sent no request. The result is
    // whether releases were listed now.
    bool AlbumQuery(const TAlbumQuery& query, const std::function<void(bool)>& then = {});
    // Loads a release by its detail address. With CacheOnly only the caches are read. Then is
    // called with whether the release loaded, as for AlbumQuery; the result says it for now.
    bool LoadRelease(const QString& url, bool cacheOnly, const std::function<void(bool)>& then = {});
    // Picks among the listed releases the one that matches most rows, loads and applies it.
    void ChooseRelease(bool cacheOnly);
    // The query from the lookup edits, then ChooseRelease.
    void AutoAlbumSearch(const QString& artist, const QString& album, const QString& title, bool cacheOnly);
    // The query from the lookup edits with the remembered release of the current row loaded;
    // `loaded` runs once it is.
    void AutoAlbumLookup(const QString& artist, const QString& album, const QString& title, bool cacheOnly,
                         const std::function<void()>& loaded = {});
    // A release chosen in the drop-down (network allowed); it is remembered under the current
    // row's artist, album and title.
    void SelectRelease(int index);
    // A double click on a track: the focused row takes the track's values as fixed by the user.
    void AssignTrack(int index);
    // A genre chosen in the genre list: the rows take it, their tracks stay as matched.
    void SelectGenre(int index);
    // A new folder: the lookup state goes, running requests are forgotten.
    void Clear();

    // TRowLookup.
    void MatchLookupTracks(bool close, bool loose) override;
    bool ApplyLookupToRow(TFileRow& row) override;
    QString AlbumArtist() const override { return release_.Artist; }
    QString AlbumTitle() const override { return release_.Title; }

    // What the pane shows.
    const QStringList& ReleaseTitles() const { return releaseTitles_; }
    const QStringList& ReleaseUrls() const { return releaseUrls_; }
    int SelectedRelease() const { return selected_; }
    const TLookupRelease& Release() const { return release_; }
    const TLookupAssignment& Assignment() const { return assignment_; }
    QString SelectedGenre() const;
    bool IsBusy() const { return busy_; }

private:
    struct TCachedQuery {
        QString Key;
        QByteArray Xml;
    };

    // The query's texts are those of the last query: it would ask and list nothing new.
    bool IsRepeatedQuery(const TAlbumQuery& query) const;
    void ResetState();
    void ForgetArtistAndAlbum();
    bool ListReleases(const QByteArray& xml, const TAlbumQuery& query, const QString& titleText);
    bool ApplyRelease(const QByteArray& xml, bool withGenres);
    void AskGenres();
    void ApplyChosenRelease();
    QString RowKey() const;

    TAlbumLookupHost& host_;
    const TInfoSources& sources_;
    const TRowListView& rows_;
    TLookupRunner& runner_;

    uint64_t generation_ = 0;
    bool busy_ = false;
    QString lastArtist_, lastAlbum_, lastTitle_;
    QString queryArtist_;  // the artist as the query spelled it
    QStringList releaseTitles_;
    QStringList releaseUrls_;
    int selected_ = -1;
    TLookupRelease release_;
    QStringList offeredGenres_;
    int selectedGenre_ = -1;
    TLookupAssignment assignment_;

    std::vector<TCachedQuery> queryCache_;
    QHash<QString, QByteArray> detailCache_;  // by lower-case address
    std::vector<std::pair<QString, int>> remembered_;
    // Answers hold a weak reference: an answer that outlives the lookup finds it expired.
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
