#include "shell/code_page.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "shell/text_system.h"

namespace qv {

CodePage CodePage::forLanguageFile(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    if (name.compare(QLatin1String("DefinChi.dat"), Qt::CaseInsensitive) == 0)
        return CodePage(QByteArrayLiteral("GBK"));
    if (name.compare(QLatin1String("DefinTB.dat"), Qt::CaseInsensitive) == 0)
        return CodePage(QByteArrayLiteral("Big5"));
    return CodePage(QByteArrayLiteral("windows-1252"));
}

// Stateless: each call is one whole block, so a double-byte character cut off at the end is
// dropped instead of being held back for a next call that never comes.
QString CodePage::decode(const QByteArray& bytes) const {
    QStringDecoder decoder(m_name.constData(), QStringConverter::Flag::Stateless);
    if (decoder.isValid())
        return decoder(bytes);
    if (auto text = text::systemDecode(m_name, bytes))
        return *text;
    // A code page nobody knows: Latin-1 at least keeps one character per byte.
    return QString::fromLatin1(bytes);
}

QByteArray CodePage::encode(const QString& text) const {
    QStringEncoder encoder(m_name.constData(), QStringConverter::Flag::Stateless);
    if (encoder.isValid())
        return encoder(text);
    if (auto bytes = text::systemEncode(m_name, text))
        return *bytes;
    return text.toLatin1();
}

}  // namespace qv
