#pragma once

// The cover-file name templates: how picture files of an album are named ("folder",
// "Back-%A-%B" ... where %A stands for the artist and %B for the album). Index 0 is the front
// cover's. Each entry's object is a QStringList of the template's fixed fragments, owned by the
// entry. The list is read and replaced under its own lock, from any thread.

#include "foundation/text/string_list.h"

#include <QString>
#include <QStringList>

// The templates, with the six defaults set and parsed when the unit starts.
extern TXStringList& gCoverFileTemplates;

// Frees the fragment lists, clears, adds the six defaults without fragment lists (the caller parses).
void SetDefaultCoverFileTemplates();

// Rebuilds every template's fragment list: the lower-case template split at its %A and %B, keeping
// the fragments of two characters or more that are not numbers; a template without "%" is its own
// only fragment unless it is a number.
void ParseCoverFileTemplates();

// Replaces the templates by the non-empty lines, padded with "Back-%A-%B", "CD-%A-%B" and
// "Inlet-%A-%B" up to four; no line at all gives the six defaults. Then parses them.
void SetCoverFileTemplates(const QStringList& lines);

// True when there is a front-cover template with a fragment and the lower-case file name contains
// its first fragment.
bool MatchesFrontCoverTemplate(const QString& fileName);
