// Feeds arbitrary text as a file path to the file-name parser and the naming patterns.
#include "tags/facade/mp3_tag.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TMP3Tag tag;
    tag.SetFilePath(text);
    tag.FillFromFileName(true, true, true, true);
    tag.SetTitle(text);
    QString result;
    tag.FormatFileName(text, true, 5, 5, true, true, 10, 10, false, false, false, QString(), result);
    return 0;
}
