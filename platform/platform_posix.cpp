// The POSIX side of the platform layer: glibc's iconv for code pages, a thread waiting in sigwait
// for the stop signals.
#include "platform/platform.h"

#include <iconv.h>
#include <pthread.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

namespace qv::platform {

namespace {

static_assert(std::endian::native == std::endian::little, "UTF-16LE is taken as the native char16_t order");

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle openConverter(const std::string& to, const std::string& from) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(cd);
}

// Runs the whole input through cd. onBad is told the input left where iconv met a sequence it
// cannot convert (or an incomplete one at the end); it says how many bytes to skip and what to
// emit in their place.
template <typename OnBad>
std::string convert(iconv_t cd, std::string_view input, OnBad onBad) {
    std::string out;
    char* in = const_cast<char*>(input.data());  // iconv's signature is not const-correct
    size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        const auto [skip, replacement] = onBad(std::string_view(in, inLeft));
        out.append(replacement);
        in += skip;
        inLeft -= skip;
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // flushes a stateful encoding's shift state
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return out;
}

}  // namespace

std::optional<std::u16string> decodeCodePage(std::string_view codePage, std::string_view bytes) {
    const IconvHandle cd = openConverter("UTF-16LE", std::string(codePage));
    if (!cd)
        return std::nullopt;
    const std::string utf16 = convert(static_cast<iconv_t>(cd.get()), bytes, [](std::string_view) {
        return std::pair<size_t, std::string>{1, std::string("\xFD\xFF", 2)};
    });
    std::u16string text(utf16.size() / 2, u'\0');
    std::memcpy(text.data(), utf16.data(), text.size() * 2);
    return text;
}

std::optional<std::string> encodeCodePage(std::string_view codePage, std::u16string_view text) {
    const IconvHandle cd = openConverter(std::string(codePage), "UTF-16LE");
    if (!cd)
        return std::nullopt;
    const std::string_view input(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return convert(static_cast<iconv_t>(cd.get()), input, [](std::string_view left) {
        // A character outside the basic plane is a surrogate pair: skipped whole.
        char16_t unit = 0;
        std::memcpy(&unit, left.data(), std::min<size_t>(2, left.size()));
        const size_t skip =
            unit >= 0xD800 && unit < 0xDC00 && left.size() >= 4 ? 4 : std::min<size_t>(2, left.size());
        return std::pair<size_t, std::string>{skip, "?"};
    });
}

bool watchStopRequests(std::function<void()> onStop) {
    std::signal(SIGPIPE, SIG_IGN);
    // Blocked here and in every thread started after, and taken by one waiting thread, so no
    // handler ever runs in signal context.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    if (::pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0)
        return false;
    std::thread([mask, onStop = std::move(onStop)] {
        for (;;) {
            int signal = 0;
            if (::sigwait(&mask, &signal) == 0)
                onStop();
        }
    }).detach();
    return true;
}

bool runsAsRoot() {
    return ::geteuid() == 0;
}

}  // namespace qv::platform
