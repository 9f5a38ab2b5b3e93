#include "shell/text_iconv.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace qv::text {

namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle openConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(cd);
}

// Length of the UTF-8 sequence that starts with lead, so an unencodable character is skipped whole.
int utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Runs the whole input through cd. onBad is told how many input bytes to skip and what to emit
// in their place when iconv meets a sequence it cannot convert (or an incomplete one at the end).
template <typename OnBad>
QByteArray convert(iconv_t cd, const QByteArray& input, OnBad onBad) {
    QByteArray out;
    char* in = const_cast<char*>(input.constData());  // iconv's signature is not const-correct
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        const auto [skip, replacement] = onBad(static_cast<unsigned char>(*in), inLeft);
        out.append(replacement);
        in += skip;
        inLeft -= skip;
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // flushes a stateful encoding's shift state
    out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
    return out;
}

}  // namespace

std::optional<QString> iconvDecode(const QByteArray& codePage, const QByteArray& bytes) {
    const IconvHandle cd = openConverter("UTF-8", codePage.constData());
    if (!cd)
        return std::nullopt;
    const QByteArray utf8 = convert(static_cast<iconv_t>(cd.get()), bytes, [](unsigned char, size_t) {
        return std::pair<size_t, QByteArray>{1, QByteArrayLiteral("\xEF\xBF\xBD")};
    });
    return QString::fromUtf8(utf8);
}

std::optional<QByteArray> iconvEncode(const QByteArray& codePage, const QString& text) {
    const IconvHandle cd = openConverter(codePage.constData(), "UTF-8");
    if (!cd)
        return std::nullopt;
    return convert(static_cast<iconv_t>(cd.get()), text.toUtf8(), [](unsigned char lead, size_t left) {
        const size_t skip = std::min(static_cast<size_t>(utf8SequenceLength(lead)), left);
        return std::pair<size_t, QByteArray>{skip, QByteArrayLiteral("?")};
    });
}

}  // namespace qv::text
