#pragma once

#include "ratings-server/whole_file.h"

#include <pugixml.hpp>

// The writer the ratings document is saved through: the serialiser's output goes to a WholeFile
// with every ">" inside an attribute value written as "&gt;". XML allows a raw ">" there, but
// the library's plain-text ratings reader takes the value to end at a double quote before the
// next ">", so a raw one would hide the rest of the file from it.
class RatingsWriter : public pugi::xml_writer {
public:
    explicit RatingsWriter(WholeFile& file) : file_(file) {}
    void write(const void* data, size_t size) override;
    // False once a write to the file failed.
    bool ok() const { return ok_; }

private:
    // Where the serialiser's output stands; markup other than start tags (comments,
    // processing instructions, CDATA) is followed only to find its end.
    enum class State { Text, Open, Bang, CommentOpen, Comment, Instruction, CData, Declaration, Tag, Value };

    void step(char c);

    WholeFile& file_;
    State state_ = State::Text;
    int marks_ = 0;  // the closing characters of the current markup seen so far ("-", "?", "]")
    bool ok_ = true;
};
