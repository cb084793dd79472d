#pragma once

// Colour schemes as values and as files: the 56 colour values of a scheme (fill and text colour
// of each element, in element order), the defaults a missing value takes, the ".mtc" scheme
// file, and the rules for scheme names. Pure functions and plain files; any thread.
//
// A scheme file is one line of the 56 values, each a signed decimal integer followed by "|".

#include "theater/window/base/colors.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

inline constexpr int kSchemeValueCount = 2 * kColorElementCount;
using TSchemeValues = std::array<int, kSchemeValueCount>;

// The extension of scheme files, with its dot.
inline constexpr char kSchemeFileExtension[] = ".mtc";

TSchemeValues SchemeValuesOf(const TColorElements& elements);
TColorElements ElementsOfScheme(const TSchemeValues& values);

// The value at `index` when the scheme has none: some elements derive it from elements before
// them in `values` (the scroll controls, labels, focus frame, messages, history, artist
// information and mirror font follow the main colours they sit on); the others take their
// built-in colour.
int MissingSchemeValue(const TSchemeValues& values, int index);

// The scheme a file's text describes: the first line split at "|"; a value that is no number
// reads 0, values beyond 56 are ignored and the missing ones take MissingSchemeValue in order.
// Nothing when the text has no line at all.
std::optional<TSchemeValues> ParseSchemeText(const QByteArray& text);
QByteArray SchemeText(const TSchemeValues& values);

// Reads the scheme file (only its first line is looked at, so a huge file costs no more than
// a short one). Nothing when it cannot be read or is empty.
std::optional<TSchemeValues> ReadSchemeFile(const QString& path);
// Writes the file whole or not at all (SaveFileSafely).
bool WriteSchemeFile(const QString& path, const TSchemeValues& values);

// "Mirror", "Default", "Candy-Store", "Jungle", "Classic", "Lilac Times", "Ocean Twilight" and
// "Snow White", in any case: schemes of the program, which the user copies but never changes.
bool IsStandardSchemeName(const QString& name);

// Fixed: the scheme keeps its name whatever it is (the first two and the standard schemes).
enum class TSchemeNameCheck { Ok, Empty, BadCharacter, Taken, Fixed };

// Whether `name` may name the scheme at `self` of `names` (-1: a new scheme). The name becomes
// a file name in the colours folder, so it must not be empty, hold a "/" or begin with "."; and
// no other scheme may have it in any case, so that two schemes never share one file.
TSchemeNameCheck CheckSchemeName(const QString& name, const QStringList& names, int self);

// The name of a copy: `custom` (the translated "Custom") followed by the first number from 1
// on that gives a name no scheme of `names` has, in any case.
QString CopySchemeName(const QString& custom, const QStringList& names);
