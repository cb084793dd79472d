#pragma once

#include "library/model/ratings_store.h"

#include <QString>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace quillrate {
class IQuenbrixRatings;
}

// A failure result of the ratings server (the result code is kept).
class ERatingsError : public std::runtime_error {
public:
    ERatingsError(const char* operation, int result);
    int Result;
};

// The main program's adapter over the ratings server (the in-process COM server Quillrate2,
// created by class id through the registry). Ratings are -2 unrated, -1..3 the five levels; a
// song is addressed by artist, album title, song title and track, an album by artist and album
// title with an empty title and track 0.
//
// GetRating and SetRating lock the object around the server call, so songs may read ratings on
// worker threads while the window thread writes them; Load, Save and GetFileName take no lock
// and run on the window thread. The typed helpers (songs, albums, track records) are the
// store's (library/model/ratings_store.h); gRatings points at the program's instance.
class TRatings : public TRatingsStore {
public:
    // The adapter, or null (logged) when the server cannot be created: the library then has
    // no ratings.
    static std::unique_ptr<TRatings> Create();
    ~TRatings() override;
    TRatings(const TRatings&) = delete;
    TRatings& operator=(const TRatings&) = delete;

    // The server's Load (which creates a missing file); a failure result raises ERatingsError,
    // a success such as S_FALSE (a file that is not well-formed) does not.
    void Load(const QString& fileName);
    // Nothing without a change when no name is given. Otherwise the daily backup of the file
    // (copied, so the old file stays until the server's complete new file replaces it) and the
    // server's Save (an empty name saves to the loaded file). A failure raises and leaves the
    // store modified.
    void Save(const QString& fileName);
    // -2 when the server has no rating; raises when the server fails (no file loaded).
    int GetRating(const QString& artist, const QString& album, const QString& title, int track) override;
    // Raises when the server refuses the rating (S_FALSE or a failure); only an accepted rating
    // marks the store modified.
    void SetRating(const QString& artist, const QString& album, int rating, const QString& title,
                   int track) override;
    // The server's file name (empty when none is loaded).
    QString GetFileName();
    // Whether the server holds a loaded file (not after a load of a file that is not well-formed).
    bool IsLoaded();

    bool IsModified() const { return Modified; }

    // The file last given to the fast reader; empty until then.
    QString FileName;

private:
    explicit TRatings(quillrate::IQuenbrixRatings* server);

    bool Modified = false;
    quillrate::IQuenbrixRatings* server_;
    std::recursive_mutex lock_;
};
