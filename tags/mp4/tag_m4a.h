#pragma once

#include "tags/toolkit/tag_texts.h"
#include "tags/toolkit/track_file_info.h"

class TByteStream;

// The iTunes-style metadata items of an MP4 audio file ("m4a", and "aac" files without AAC
// headers or ID3 tags), read from the first part of the file that TTrackFileInfo::ReadFromFile
// loads: the atoms moov > udta > meta > ilst are walked inside that buffer, every size checked
// against it. Items whose atoms lie beyond the buffer (metadata after the media data of a
// large file) are not seen. Read only; one thread per object.
class TTagM4A : public TTrackFileInfo {
public:
    TTagM4A() = default;

    // True when at least one text item with UTF-8 data was read. Fills Title, Artist, Album,
    // GenreText, Year, Comment (from the encoder tool or comment item, the later one winning),
    // the track number and a genre number's name; Duration from the movie header even when no
    // text item is there.
    bool ParseBuffer(const unsigned char* start, const unsigned char* end) override;

    // Offset of the "meta" atom inside the image; -1 without one, without both pointers, or for
    // fewer than 1,024 bytes.
    int64_t FindTagOffset(const unsigned char* start, const unsigned char* end) override;

    // Clears, then finds the "moov" atom by walking the file's top-level atoms (skipping the
    // media data by its size, wherever the movie atom lies, among the first 1,024 atoms) and
    // parses it as ParseBuffer does.
    // The tag facade reads through this: it reads only the movie atom, and finds it after the
    // media data too. False without a movie atom of at most 64 MiB or without text items.
    bool ReadFromStream(TByteStream& stream);
    // After ReadFromStream: the file starts as a chain of atoms (an MP4 file, or made to look like
    // one) but no movie atom was found in it within the walk's bounds. Such a file holds nothing
    // a decoder could play, and a decoder's own walk over a crafted one (millions of empty atoms)
    // runs for seconds: it is not handed to one for its length.
    bool MovieMissing() const { return movieMissing_; }
    // The texts for the tag facade.
    TagTexts Texts() const;

private:
    bool movieMissing_ = false;

    // Duration (whole seconds) from the movie header, so that the facade need not decode an MP4
    // file to learn its length.
    void ReadMovieHeader(const unsigned char* start, const unsigned char* end);
};
