#include "foundation/text/compact_text.h"

#include <utility>

namespace {

// The block of `text` when it holds exactly the text's characters from its start, else null.
QArrayData* exactBlockOf(const QString& text)
{
    const QString::DataPointer& data = text.data_ptr();
    if (data.d && data.freeSpaceAtBegin() == 0 && data.constAllocatedCapacity() == data.size)
        return data.d;
    return nullptr;
}

}  // namespace

TCompactText::TCompactText(const QString& text)
{
    if (text.isEmpty())
        return;
    d_ = exactBlockOf(text);
    if (d_) {
        d_->ref();
        return;
    }
    // A QString made of a length of characters takes a block of that length.
    QString copy(text.constData(), text.size());
    d_ = exactBlockOf(copy);
    Q_ASSERT(d_);
    d_->ref();
}

TCompactText& TCompactText::operator=(const TCompactText& other) noexcept
{
    TCompactText copy(other);
    std::swap(d_, copy.d_);
    return *this;
}

TCompactText& TCompactText::operator=(TCompactText&& other) noexcept
{
    std::swap(d_, other.d_);
    return *this;
}

void TCompactText::release() noexcept
{
    if (!d_->deref())
        Block::deallocate(d_);
}

void TCompactText::Clear()
{
    if (d_)
        release();
    d_ = nullptr;
}
