// Code-page conversion by the operating system (platform/platform.h), for the rare build whose Qt
// cannot open a code page by name (a Qt built without ICU, as on Windows). CodePage falls back to
// it; nothing else should need it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv::text {

// Decodes bytes in the named code page. A byte sequence the code page does not define becomes a
// replacement character and decoding carries on. Nothing when the system does not know the code page.
std::optional<QString> systemDecode(const QByteArray& codePage, const QByteArray& bytes);

// Encodes text in the named code page; a character the code page lacks becomes '?'. Nothing when
// the system does not know the code page.
std::optional<QByteArray> systemEncode(const QByteArray& codePage, const QString& text);

}  // namespace qv::text
