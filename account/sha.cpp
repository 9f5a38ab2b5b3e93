#include "account/sha.h"

#include <QCryptographicHash>

namespace qv {

QString clsSHA::SHA1(const QString& text) const {
    return digestOfBytes(m_codePage.encode(text));
}

// QCryptographicHash gives the digest bytes in FIPS 180 order (word by word, most significant
// byte first), so their hexadecimal form is already the wire form once upper-cased.
QString clsSHA::digestOfBytes(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
}

}  // namespace qv
