#pragma once

#include "tags/id3v2/id3v2_old_frames.h"

#include <QByteArray>

#include <cstdint>

// Turns one frame of a 2.4 tag into the frame a 2.3 tag carries: the 2.4 flags moved to their
// 2.3 places, per-frame unsynchronisation and the data length indicator undone, and texts in
// UTF-8 or UTF-16BE (which 2.3 lacks) re-encoded as UTF-16 with a byte-order mark, each string
// with its own mark. `data` is the frame's data as stored; `tagUnsynchronised` is the tag's
// flag, which in 2.4 marks every frame. False, with a log line naming the frame and the reason,
// for a frame 2.3 cannot hold: compressed or encrypted, an id only 2.4 defines, or a text
// encoding 2.3 lacks in a frame whose layout is not known here.
bool ConvertFrameTo23(const QByteArray& id, uint8_t statusFlags, uint8_t formatFlags, const QByteArray& data,
                      bool tagUnsynchronised, Id3v2KeptFrame& out);
