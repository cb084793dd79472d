#pragma once

// Leaving the program for the web: addresses open in the user's browser (xdg-open), and web
// searches fill an HTML form template with the song's artist and album and submit it there.
// There is no embedded browser control: a page the windows would show in one opens in the user's
// browser.
// Main thread.

#include <QString>

#include <functional>

// Opens the address in the user's browser without waiting; "http://" is put in front when the
// lower-case text does not contain "http". Only http and https addresses are opened; false for
// any other (and when the browser could not be started).
bool OpenUrlInBrowser(const QString& URL);

// External: OpenUrlInBrowser. Otherwise the address is opened as it is (http and https only).
bool NavigateWebBrowser(const QString& URL, bool External);

// Opens a page of the program's own (a help document) in the user's browser; false when the
// file does not exist or the browser could not be started.
bool OpenLocalPage(const QString& File);

// Fills the template and submits its form in the user's browser:
// - every line longer than 10 characters holding "<form" (any case) loses everything from its
//   "target=" (or its first ">") on, which becomes ' target="_blank">' with NewWindow, else ">";
// - "%ART_IST", "%AL_BUM", "%TRACK", "%ARTIST", "%ALBUM" and "%QUERYTYPE" become the artist and
//   album as search words (MakeArtistQuery / MakeAlbumQuery, 25 characters, joined by "_" or
//   blanks) and the decimal QueryType, in one pass (a value is never searched again). Every value
//   is HTML-escaped; inside an href, action or src attribute it is URL-encoded (UTF-8) first;
// - the lines without "submit" and a script that submits the first form are written to a new
//   private temporary file (0600, unique name), which the browser opens.
// Returns the file written, empty when nothing was (an empty or unreadable template).
QString RunWebQuery(int QueryType, const QString& TemplateFile, const QString& Artist, bool NewWindow,
                    const QString& Album);

// The page RunWebQuery writes, without opening it: for a view of the program's own, which opens
// the returned file (empty when nothing was written). The caller removes the file when done.
QString WriteWebQueryPage(int QueryType, const QString& TemplateFile, const QString& Artist, bool NewWindow,
                          const QString& Album);

// A seam for tests: what is asked to open an address or a local page (as a file:// address). An empty function
// restores the user's browser.
void SetBrowserOpener(std::function<bool(const QString& address)> opener);
