#pragma once

#include <QString>

// The seven audio types the system reads, by extension (compared without the dot, ignoring
// case): 0 "mp3", 1 "ogg", 2 "wma", 3 "flac", 4 "aac", 5 "m4a", 6 "wav".
// Pure functions; any thread.

// The type indexes, in that order.
enum TAudioType : int { kMp3 = 0, kOgg, kWma, kFlac, kAac, kM4a, kWav };

// The type index of the path's extension, -1 when it is none of the seven.
int AudioFileType(const QString& path);
// `extension` given without its dot.
bool IsSupportedAudioExt(const QString& extension);
bool IsSupportedAudioFile(const QString& path);
// True for a path of at least 6 characters beginning with "http:" (any case).
bool IsHttpPath(const QString& path);
