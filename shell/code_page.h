// The terminal's code page: texts on the wire and in language files are single- or double-byte
// text in it. windows-1252 with English, GBK with simplified Chinese, Big5 with traditional Chinese.
#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

class CodePage {
public:
    explicit CodePage(QByteArray name = QByteArrayLiteral("windows-1252")) : m_name(std::move(name)) {}

    // The code page that goes with a language file name ("DefinEng.dat", "DefinChi.dat", "DefinTB.dat").
    static CodePage forLanguageFile(const QString& fileName);

    const QByteArray& name() const { return m_name; }
    QString decode(const QByteArray& bytes) const;
    QByteArray encode(const QString& text) const;

private:
    QByteArray m_name;
};

}  // namespace qv
