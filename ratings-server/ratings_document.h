#pragma once

#include "platform/com/hresult.h"

#include <QString>

#include <memory>

// The ratings document: the ratings of artists, albums and songs as kept in "Ratings.xml"
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <XML><Ratings>
//     <Artist Name="..." [R="n"]> <Album Name="..." [R="n"]> <Song T="track" R="n" Name="..."/>
//
// held in memory as an XML DOM while a file is loaded. Names are stored with every "&" and
// '"' turned into "_", and every lookup turns them so in the name it searches, comparing
// without regard to case. Ratings are decimal integers ("R"; an element without "R" is read
// from the older "Rating", which is never written).
//
// Results are the HRESULTs the ratings server hands out: S_OK, S_FALSE for "not there" or a
// file that is not well-formed, a failure code when something could not be done. The document
// takes no lock; one thread at a time uses it.
class RatingsDocument {
public:
    RatingsDocument();
    ~RatingsDocument();
    RatingsDocument(const RatingsDocument&) = delete;
    RatingsDocument& operator=(const RatingsDocument&) = delete;

    // Loads the file, creating it first from the 78-byte empty template when it does not
    // exist. E_INVALIDARG for an empty name; S_FALSE for a file that is not well-formed or has
    // nothing after its first node; a failure code when it cannot be read. S_OK otherwise,
    // also when no ratings container was found (IsLoaded() then stays false).
    com::HRESULT LoadFile(const QString& fileName);
    // Saves the whole document to fileName (or, when empty, to the loaded file), through a
    // temporary file in the same folder that replaces the old file only once it is complete.
    // E_FAIL, writing nothing, when the document holds nothing (before any load, after a
    // failed one).
    com::HRESULT SaveFile(const QString& fileName);

    // The rating of an artist (empty album), an album (empty song) or a song (by name, else by
    // a track of 1 or more). S_OK with the rating, or S_FALSE with -2.
    com::HRESULT GetRating(const QString& artist, const QString& album, int track, const QString& song,
                           int* rating) const;
    // Sets the rating of an album (empty song) or a song (found by name), adding the artist,
    // album and song elements that are missing. E_FAIL when no container is loaded.
    com::HRESULT SetRating(const QString& artist, const QString& album, int track, const QString& song,
                           int rating);
    // The "Name" of every node that the XPath query selects from the container, the artist or
    // the artist's album, each followed by a line feed. S_FALSE when an element is missing or
    // the query fails.
    com::HRESULT GetNodes(const QString& artist, const QString& album, const QString& query,
                          QString* result) const;

    bool IsLoaded() const;
    QString FileName() const;

    // The bytes written for a missing file.
    static const char kEmptyTemplate[];

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
