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
    TCompactText(const TCompactText& other) noexcept;
    TCompactText(TCompactText&& other) noexcept : d_(other.d_) { other.d_ = nullptr; }
    TCompactText& operator=(const TCompactText& other) noexcept;
    TCompactText& operator=(TCompactText&& other) noexcept;
    ~TCompactText();

    // A QString over the same characters, sharing the block.
    QString ToString() const;
    QStringView View() const;
    qsizetype Size() const;
    bool IsEmpty() const { return d_ == nullptr; }
    void Clear();

    friend bool operator==(const TCompactText& a, const TCompactText& b) noexcept
    {
        return a.d_ == b.d_ || a.View() == b.View();
    }

private:
    QArrayData* d_ = nullptr;  // a QString block whose capacity is the text's length
};
