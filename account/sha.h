// clsSHA: the password digest of the change-password request. SHA-1 over the text as the terminal
// sends it (its bytes in the terminal's code page), written as 40 upper-case hexadecimal digits:
// the five 32-bit words of the digest in order, each most significant byte first.
#pragma once

#include <QByteArray>
#include <QString>

#include "shell/code_page.h"

namespace qv {

class clsSHA {
public:
    static constexpr int kDigestDigits = 40;

    explicit clsSHA(CodePage codePage = CodePage()) : m_codePage(std::move(codePage)) {}

    // The digest of the text's bytes in the code page. The server checks a log-on by hashing the
    // password bytes the log-on carries, which are the same bytes, so a double-byte character
    // counts with both of its bytes.
    QString SHA1(const QString& text) const;

    static QString digestOfBytes(const QByteArray& bytes);

private:
    CodePage m_codePage;
};

}  // namespace qv
