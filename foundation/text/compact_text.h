#pragma once

#include <QString>
#include <QStringView>

// A text held in one pointer, for records kept by the hundred thousand (a QString takes three).
// It holds the very character block of a QString, so taking a text in and handing it out as a
// QString copies no characters: both only count one more holder of the block, as QString copies
// do. A text whose block holds more than its characters (spare room, or a part of a longer
// text) or that has no block (a literal, raw data) is copied once into a block of its exact size.
// An empty text holds nothing; ToString() then gives a null QString.
//
// Like QString, a text is shared between threads through copies; a single object is not locked.
class TCompactText {
public:
    TCompactText() = default;
    TCompactText(const QString& text);  // NOLINT: stands in for a QString field
    TCompactText(const TCompactText& other) noexcept : d_(other.d_)
    {
        if (d_)
            d_->ref();
    }
    TCompactText(TCompactText&& other) noexcept : d_(other.d_) { other.d_ = nullptr; }
    TCompactText& operator=(const TCompactText& other) noexcept;
    TCompactText& operator=(TCompactText&& other) noexcept;
    ~TCompactText()
    {
        if (d_)
            release();
    }

    // The readers are inline: a library's sorts, filters and rescans read every song's texts.
    // A QString over the same characters, sharing the block (one more holder of it).
    QString ToString() const
    {
        if (!d_)
            return QString();
        d_->ref();
        return QString(QString::DataPointer(static_cast<Block*>(d_), characters(), Size()));
    }
    // The characters without taking a hold of the block: for comparing and reading on the spot.
    QStringView View() const { return d_ ? QStringView(characters(), Size()) : QStringView(); }
    qsizetype Size() const { return d_ ? d_->allocatedCapacity() : 0; }
    bool IsEmpty() const { return d_ == nullptr; }
    void Clear();

    friend bool operator==(const TCompactText& a, const TCompactText& b) noexcept
    {
        return a.d_ == b.d_ || a.View() == b.View();
    }

private:
    using Block = QTypedArrayData<char16_t>;

    char16_t* characters() const { return Block::dataStart(d_, alignof(Block::AlignmentDummy)); }
    // Lets go of the block, freeing it when this was its last holder; d_ is not null.
    void release() noexcept;

    QArrayData* d_ = nullptr;  // a QString block whose capacity is the text's length
};

// Equal characters. Views of one text's block (copies of a record share them) are told equal
// without reading their characters: a merge compares a million such pairs.
inline bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.data() == b.data() || a == b);
}
