// Code-page conversion through the C library's iconv, for the rare build whose Qt cannot open a
// code page by name. CodePage falls back to it; nothing else should need it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv::text {

// Decodes bytes in the named code page. A byte sequence the code page does not define becomes
// U+FFFD and decoding carries on. Nothing when iconv does not know the code page.
std::optional<QString> iconvDecode(const QByteArray& codePage, const QByteArray& bytes);

// Encodes text in the named code page; a character the code page lacks becomes '?'. Nothing when
// iconv does not know the code page.
std::optional<QByteArray> iconvEncode(const QByteArray& codePage, const QString& text);

}  // namespace qv::text
