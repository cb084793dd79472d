#pragma once

// TkxHTTPCache: text replies of web requests on disk, one file per URL, answered for up to a
// number of days (7 unless the caller asks for another age). Only replies whose status was 200
// are put here (the callers check it).
//
// File: in the cache folder, the unsigned decimal CRC-32 (register form) of the URL's bytes and
// ".hpc". Bytes, for a URL of n bytes: 0 "1.0"; 3 0x1E; 4 the store time "mm/dd/yyyy hh:nn:ss"
// (local time, read back by position); 23 0x1E; 24 the URL; 24+n 0x1E; 25+n CR LF; 27+n the
// reply; at the end CR LF. The reply comes back with every line ended by CR LF.
//
// Every Get and Put holds the object's lock, so any thread may use it. A file that is too old,
// of another version or of another URL with the same CRC is deleted when it is looked up; the
// cache deletes nothing else.

#include "foundation/text/thread_lock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TkxHTTPCache : public TThreadLock {
public:
    // Creates the folder with its missing parents.
    explicit TkxHTTPCache(const QString& Folder);

    // The cache file of the URL; empty when the folder or the URL is empty or the CRC is 0.
    QString GetFileName(const QString& URL) const;
    // The stored reply when it is younger than MaxAgeDays (0: the cache's own 7 days), else empty.
    QByteArray Get(const QString& URL, int MaxAgeDays);
    // Stores a reply; true when written. Nothing for an empty URL or text.
    bool Put(const QString& URL, const QByteArray& Text);

    // The clock the store times are written and judged by (local time; tests set their own).
    void SetClock(std::function<QDateTime()> now);

private:
    int maxAge_ = 7;
    QString folder_;
    std::function<QDateTime()> now_;
};

// The main program's cache on gHttpCacheDir, made at start; none in the tray program, and every
// user of it copes with its absence.
extern std::unique_ptr<TkxHTTPCache> gHttpCache;
