/*
 * Passes the serialiser's output on in unbroken runs, ending a run only to replace a ">" inside a
 * double-quoted value. step() follows the markup one character at a time, and its state lives in
 * the object because a value or comment may begin in one write() call and end in a later one.
 */
#include "ratings-server/ratings_writer.h"

void RatingsWriter::write(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i < size && ok_; ++i) {
        if (state_ == State::Value && bytes[i] == '>') {
            // For a>b in a value, the run up to "a" goes out, then the entity, and the next run
            // starts at "b". step() is skipped, as the state stays Value.
            ok_ = file_.Write(bytes + start, i - start) && file_.Write("&gt;", 4);
            start = i + 1;
            continue;
        }
        step(bytes[i]);
    }
    if (ok_)
        ok_ = file_.Write(bytes + start, size - start);
}

void RatingsWriter::step(char c)
{
    switch (state_) {
    case State::Text:
        if (c == '<')
            state_ = State::Open;
        break;
    case State::Open:
        marks_ = 0;
        state_ = c == '!' ? State::Bang : c == '?' ? State::Instruction : State::Tag;
        break;
    case State::Bang:
        state_ = c == '-' ? State::CommentOpen : c == '[' ? State::CData : State::Declaration;
        break;
    case State::CommentOpen:  // the second "-" of "<!--"
        state_ = State::Comment;
        break;
    case State::Comment:
        // Tested before the count changes, so "-->" ends the comment and "->" does not.
        if (c == '>' && marks_ >= 2)
            state_ = State::Text;
        marks_ = c == '-' ? marks_ + 1 : 0;
        break;
    case State::Instruction:
        if (c == '>' && marks_ > 0)
            state_ = State::Text;
        marks_ = c == '?' ? 1 : 0;
        break;
    case State::CData:
        if (c == '>' && marks_ >= 2)
            state_ = State::Text;
        marks_ = c == ']' ? marks_ + 1 : 0;
        break;
    case State::Declaration:
        if (c == '>')
            state_ = State::Text;
        break;
    case State::Tag:
        if (c == '"')
            state_ = State::Value;
        else if (c == '>')
            state_ = State::Text;
        break;
    case State::Value:
        if (c == '"')
            state_ = State::Tag;
        break;
    }
}
