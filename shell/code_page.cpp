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
namespace {

// The terminal's code pages all read bytes below 0x80 as ASCII; a text of such bytes alone, as most
// list cells are, needs no converter (building one per cell was most of what loading a list cost).
bool asciiCompatible(const QByteArray& name) {
    for (const char* known : {"windows-1252", "GBK", "GB18030", "GB2312", "Big5", "UTF-8", "ISO-8859-1"})
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool allAscii(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

QString CodePage::decode(const QByteArray& bytes) const {
    if (allAscii(bytes) && asciiCompatible(m_name))
        return QString::fromLatin1(bytes);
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
