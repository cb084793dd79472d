// Feeds arbitrary bytes to the ASF header reader: the editor opens files, so each input is
// written to one scratch file of this process first. Every attribute handed out is touched.
#include "platform/wmf/asf_editor.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/asf-fuzz-%1.wma").arg(qint64(::getpid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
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
