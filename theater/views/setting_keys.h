#pragma once

#include <QString>

namespace theater_settings {

// A settings key or section written in the code as a Latin-1 literal.
inline QString Key(const char* name)
{
    return QString::fromLatin1(name);
}

}  // namespace theater_settings
