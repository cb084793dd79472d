/*
 * Reads and writes texts and integers at fixed byte positions of the record, and takes over a
 * whole record from a received message. The accessors do not check positions, so a field must lie
 * within the record's kSize bytes.
 */
#include "foundation/process/command_record.h"

#include "foundation/text/log.h"

#include <cstring>

QString TCommandRecord::Text(TCommandRecordField field) const
{
    const char* start = bytes_.data() + field.offset;
    const void* zero = std::memchr(start, 0, static_cast<std::size_t>(field.width));
    // The search stops at the field's width, so a text without a zero never runs on into the next
    // field.
    const qsizetype length = zero ? static_cast<const char*>(zero) - start : field.width;
    return QString::fromUtf8(start, length);
}

void TCommandRecord::SetText(TCommandRecordField field, const QString& text)
{
    char* start = bytes_.data() + field.offset;
    std::memset(start, 0, static_cast<std::size_t>(field.width));
    const QByteArray utf8 = text.toUtf8();
    // One byte stays zero as the terminator: 70 bytes of text in a field of width 64 give length
    // 63. If byte 63 is a continuation byte, the loop below moves back to where that character
    // starts and leaves it out whole.
    qsizetype length = std::min<qsizetype>(utf8.size(), field.width - 1);
    // Back off to the first byte of a character that would be cut.
    while (length > 0 && length < utf8.size() && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(start, utf8.constData(), static_cast<std::size_t>(length));
}

std::int32_t TCommandRecord::Int32(int offset) const
{
    // The lowest byte comes first whatever the machine's own order: FE FF FF FF gives -2. The cast
    // to unsigned char prevents a byte such as FE from being sign-extended over the higher bytes.
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(bytes_[static_cast<std::size_t>(offset + i)]))
            << (8 * i);
    return static_cast<std::int32_t>(v);
}

void TCommandRecord::SetInt32(int offset, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_[static_cast<std::size_t>(offset + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool ReadCommandRecord(const win::COPYDATASTRUCT* data, TCommandRecord& out)
{
    if (!data || !data->lpData || data->cbData != static_cast<std::uint32_t>(TCommandRecord::kSize)) {
        LogWarning(QStringLiteral("WM_COPYDATA refused: %1 bytes where a command record has %2")
                       .arg(data ? data->cbData : 0)
                       .arg(TCommandRecord::kSize));
        return false;
    }
    std::memcpy(out.data(), data->lpData, TCommandRecord::kSize);
    return true;
}
