// Feeds arbitrary bytes to the fingerprint cache loader as a "MusicDNS.mpc" file.
#include "tags/dns/track_dns_info_db.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // file.
    static const QString path = QDir::tempPath() + QStringLiteral("/dns-fuzz-%1.mpc").arg(qint64(::getpid()));
    {
        // Truncate drops the rest of a longer earlier input, and leaving the scope flushes the
        // file before it is loaded.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TTrackDNSInfoDB db;
    db.LoadFromFile(path);
    db.FindByKey(1);
    return 0;
}
