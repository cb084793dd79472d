#pragma once

// The fingerprint service's answer to a PUID lookup: "metadata"/"track"/"puid-list"/"puid"
// with the PUID as its attribute "id". Pure; any thread.

#include <QByteArray>
#include <QString>

// The PUID of the reply; empty when it names none.
QString ParsePuidReply(const QByteArray& Reply);
