/*
 * Holds the built-in English texts. They are read by position (the scrobbler takes entry 3), so
 * the order must stay, and entry 2 must keep its "%s".
 */
#include "online/services/lastfm_strings.h"

QStringList gLastFMStrings = {
    QStringLiteral("Retrieving similar artists, please wait!"),
    QStringLiteral(
        "Error: Unable to connect to the last.fm server!\r\n\r\nPlease make sure you are connected to "
        "the internet and try again later"),
    QStringLiteral(
        "Sorry, no artists similar to \"%s\" found\r\n\r\nPlease verify the correct spelling of the "
        "artist name"),
    QStringLiteral("timed out"),
    QStringLiteral("Sorry, but the server is temporarily unavailable.\r\n\r\nPlease try it again later!"),
};
