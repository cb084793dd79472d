#pragma once

#include "studio/rows/row_services.h"

#include <QString>
#include <QStringList>

// The web pane's texts that need no browser: the query list and the names its box shows, the
// name of a "Save URL" shortcut, and the script that fills the MusicBrainz submission forms.
// Pure functions (BuildWebQueryList reads a folder); main thread for the rows.

// The query templates: the "*.htm" files of the folder, sorted by name, less those whose names
// name a site the list no longer offers.
QStringList BuildWebQueryList(const QString& folder);
// What the query box shows for a template: its base name with every "Query" removed
// ("MusicQuery.htm" is "Music").
QString WebQueryCaption(const QString& path);

// The file name of an Internet shortcut to the address: its host, then the separator and the
// artist pick when there is one, likewise the album pick, then ".url". Characters a file name
// cannot hold become blanks.
QString UrlShortcutName(const QString& address, const QString& artist, const QString& album,
                        const QString& separator);

// The script that fills the submission form of the loaded page from the focused row and its
// album's neighbours: each value goes in as a JSON string literal, so no tag text becomes markup
// or script. Fields the page lacks are passed over. Empty without a focused row.
QString BrainzFormScript(const TRowListView& rows);
