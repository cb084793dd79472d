// Feeds arbitrary bytes to the ASF header reader: the editor opens files, so each input is
// written to a private temporary file first (created exclusively, removed when the input is
// done). Every attribute handed out is touched.
#include "platform/wmf/asf_editor.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/asf-fuzz-XXXXXX.wma"));
    if (!file.open() || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)
        || !file.flush())
        return 0;
    const QString path = file.fileName();
    wmf::MetadataEditor editor;
    if (editor.Open(path)) {
        for (int i = 0; i < editor.GetAttributeCount(0); ++i) {
            const wmf::Attribute* a = editor.GetAttributeByIndex(0, i);
            wmf::ValueNumber(*a);
            wmf::ValueText(a->Value);
            wmf::Picture picture;
            wmf::ParsePictureValue(a->Value, picture);
        }
    }
    return 0;
}
