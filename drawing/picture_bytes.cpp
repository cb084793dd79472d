#include "drawing/picture_bytes.h"

#include "foundation/files/stream_base.h"
#include "platform/files/named_file.h"

#include <QFile>

namespace {

// A block larger than this is freed after its picture rather than kept by the thread: a rare
// huge picture should not leave its memory behind with every thread that once decoded it.
constexpr qint64 kKeptBlockBytes = 16 * 1024 * 1024;

QByteArray& threadBlock()
{
    thread_local QByteArray block;
    return block;
}

}  // namespace

TPictureBytes::~TPictureBytes()
{
    if (!threadBlock_)
        return;
    // Given back only when no one else holds it; a held block belongs to its holder now.
    if (bytes_.isDetached()) {
        bytes_.resize(0);
        threadBlock() = std::move(bytes_);
    }
}

void TPictureBytes::takeThreadBlock(qint64 size)
{
    QByteArray& block = threadBlock();
    bytes_ = std::move(block);
    block = QByteArray();
    if (!bytes_.isDetached() || bytes_.capacity() > kKeptBlockBytes)
        bytes_ = QByteArray();
    bytes_.resize(qsizetype(size));
    threadBlock_ = size <= kKeptBlockBytes;
}

bool TPictureBytes::ReadFile(const QString& path)
{
    // By the name's exact bytes: a folder whose name is not valid UTF-8 has pictures too.
    QFile file;
    if (!OpenNamedFileForReading(file, path)) {
        bytes_ = QByteArray();
        return false;
    }
    const qint64 size = file.size();
    takeThreadBlock(size);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(bytes_.data() + done, size - done);
        if (got <= 0)
            break;
        done += got;
    }
    // A file that shrank while it was read is taken as far as it went.
    bytes_.resize(qsizetype(done));
    return true;
}

void TPictureBytes::ReadStream(TStream& stream)
{
    const qint64 size = stream.Size();
    stream.SetPosition(0);
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        bytes_ = QByteArray::fromRawData(memory->Memory(), qsizetype(size));
        stream.SetPosition(size);
        return;
    }
    takeThreadBlock(size);
    stream.ReadBuffer(bytes_.data(), size);
}

QByteArray TPictureBytes::OwnedCopy() const
{
    return QByteArray(bytes_.constData(), bytes_.size());
}
