/*
 * Adapts the platform layer's code-page conversion to Qt types. The names and bytes go in as
 * string views; UTF-16 text comes back as a QString and encoded bytes as a QByteArray. An empty
 * result from the platform becomes std::nullopt.
 */
#include "shell/text_system.h"

#include "platform/platform.h"

namespace qv::text {

std::optional<QString> systemDecode(const QByteArray& codePage, const QByteArray& bytes) {
    const auto text =
        platform::decodeCodePage(std::string_view(codePage.constData(), size_t(codePage.size())),
                                 std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!text)
        return std::nullopt;
    return QString::fromUtf16(text->data(), static_cast<qsizetype>(text->size()));
}

std::optional<QByteArray> systemEncode(const QByteArray& codePage, const QString& text) {
    const auto bytes = platform::encodeCodePage(
        std::string_view(codePage.constData(), size_t(codePage.size())),
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
    if (!bytes)
        return std::nullopt;
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

}  // namespace qv::text
