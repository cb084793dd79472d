#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TByteStream;

// One APE item: its key and its value (UTF-8 in the file).
struct AField {
    QString Name;
    QString Value;
};

// Reads an APE tag (version 1 or 2) at the end of a file, in front of an ID3v1 record when
// there is one, into its items. Read only. Item counts and sizes are checked against the tag
// and the file; a tag that lies ends the item list where the lie begins. At most 4,096 items
// are read, and never more than the tag's size can hold (9 bytes an item at the least).
// Never raises. One object is used by one thread at a time.
class TAPETag {
public:
    TAPETag();

    void Clear();

    // Clear, then read the footer and the items. True when the footer position could be read
    // (a file without an APE tag gives true with Exists false); false for a missing file or one
    // too short to hold a footer.
    bool ReadFromFile(const QString& fileName);
    bool ReadFromHandle(TByteStream& stream);

    // The value of the first item whose name equals `name` ignoring case; empty when none.
    QString GetValue(const QString& name) const;

    std::vector<AField> Fields;
    bool Exists = false;
    uint32_t Version = 0;
    uint32_t Size = 0;  // items + footer, without an optional header
};
