#pragma once

#include "tags/toolkit/byte_stream.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// One frame of an existing tag as a save carries it over: its id, flags and data in the form of
// the version the new tag is written in, with unsynchronisation, data length indicators and
// extended headers undone.
struct Id3v2KeptFrame {
    QByteArray Id;  // 4 characters (3 in a 2.2 tag kept as 2.2)
    uint8_t StatusFlags = 0;  // 2.3 layout (2.4's in a tag kept as 2.4); 0 in 2.2
    uint8_t FormatFlags = 0;  // 2.3 layout; 0 in 2.2 and in a tag kept as 2.4
    QByteArray Data;
};

// The tag at the start of a file as a save sees it.
struct Id3v2OldTag {
    bool Exists = false;  // the file starts with "ID3"
    uint8_t Version = 0;  // of the tag read
    int64_t TotalSize = 0;  // header, frames, padding and footer; 0 without a tag
    // The version the new tag is written in: 3, or 2 for a 2.2 tag holding a frame that has no
    // 2.3 id in the frame table (2.2 frames cannot be carried into a 2.3 tag), or 4 for a plain
    // 2.4 tag kept as it is (ReadOldTag's keepPlain24).
    uint8_t TargetVersion = 3;
    std::vector<Id3v2KeptFrame> Frames;  // in file order
};

// Reads the tag at the start of `file` for a save. Frames of a 2.4 tag are converted to 2.3
// (plain sizes, 2.3 flags, UTF-8 and UTF-16BE texts as UTF-16 with a byte-order mark); a frame
// that cannot be converted (compressed, encrypted, an id 2.3 does not define, an encoding in a
// layout this writer does not know) is left out and logged, never copied corrupt. A known 2.3
// frame that is compressed or encrypted is left out too. A 2.2 tag whose frames all have 2.3 ids
// gets them. False (the file must not be written) for an "ID3" header whose tag cannot be read:
// an unknown version, a size past the end of the file, a compressed 2.2 tag.
//
// With keepPlain24, a 2.4 tag with no header flags (no unsynchronisation, extended header or
// footer) whose frames carry no format flags stays 2.4 (TargetVersion 4): its frames are kept
// as stored, with their 2.4 status flags and texts in any of the four encodings. A save can
// then write such a tag in place.
bool ReadOldTag(TByteStream& file, Id3v2OldTag& tag, bool keepPlain24 = false);
