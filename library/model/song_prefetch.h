#pragma once

class TSongList;

// Asks the processor for the songs of a list, then for their track records, then for the
// records' path and title texts, one level at a time. Songs, records and texts lie apart in
// memory: a walk over many albums that followed each song's pointers in turn would wait for
// every one of those reads after the other, where asked for together they overlap. Changes
// nothing; a list without records is passed over.
void PrefetchSongRecords(const TSongList& songs);
