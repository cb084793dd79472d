#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

// Where the album lookup's network requests run: off the window thread, their answers handed
// back on it. The lookup never waits for an answer; it tags each request with the generation of
// the query that asked and drops an answer that comes after a newer query.

// What a background request brings back.
struct TLookupAnswer {
    QString ArtistSpelling;  // the artist as the service writes it, when the request spelled it
    QByteArray Xml;  // the reply; empty on failure
    QList<QPair<QString, int>> Tags;  // a top-tag request's tags with their counts
};

class TLookupRunner {
public:
    virtual ~TLookupRunner() = default;
    // Runs work on a background thread and then done with its result on the window thread, unless
    // the runner was destroyed meanwhile.
    virtual void Run(std::function<TLookupAnswer()> work, std::function<void(TLookupAnswer)> done) = 0;
};

// The runner of the program: one thread per request; answers reach the window thread through its
// event loop. Destroying it detaches running requests, whose answers are then dropped.
std::unique_ptr<TLookupRunner> MakeThreadLookupRunner();
