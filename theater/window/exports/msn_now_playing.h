#pragma once

// The instant messenger's "now playing" status line: a text the messenger's hidden window reads
// from WM_COPYDATA (dwData 0x547), sent synchronously to every top-level window of class
// "MsnMsgrUIManager". The "\0" in the text are the two characters backslash and zero, as the
// messenger expects them. Window thread only.

#include <QString>

// The text with title, artist and album cut to their first 40 characters each.
QString MsnNowPlayingText(const QString& artist, const QString& album, const QString& title);
// A window of the messenger exists.
bool IsMsnMessengerRunning();
// Sends the text (UTF-16 with its terminating zero) to every messenger window; how many there
// were.
int SendMsnNowPlaying(const QString& artist, const QString& album, const QString& title);
