#pragma once

#include <QString>
#include <QStringList>

// The fields of a filter's group in the text form of a chain: each field followed by 0x1E, the
// group ended by 0x1F. A text field may hold any character: 0x1E, 0x1F and the escape 0x1B
// inside it are written as 0x1B followed by "R", "U" or 0x1B, so they never end the field.

// Appends one group of fields, each escaped.
void AppendFilterGroup(QString& text, const QStringList& fields);
// The field as it was before escaping.
QString UnescapeFilterField(const QString& field);
