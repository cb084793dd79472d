#pragma once

#include "platform/com/bstr.h"

#include <QString>

// A BSTR the test owns: made from a text, freed when it goes out of scope, passed to the server's
// calls as the BSTR itself.
struct Bstr {
    com::BSTR b;
    explicit Bstr(const QString& text) : b(com::SysAllocQString(text)) {}
    explicit Bstr(const char* text) : Bstr(QString::fromUtf8(text)) {}
    ~Bstr() { com::SysFreeString(b); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator com::BSTR() const { return b; }
};
