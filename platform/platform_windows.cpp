// The Windows side of the platform layer: MultiByteToWideChar and WideCharToMultiByte for code
// pages, a console control handler for the stop request. Written from the documented behaviour of
// the Win32 API; scripts/check-windows compiles it with the MinGW-w64 cross compiler.
#include "platform/platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <mutex>
#include <utility>

namespace qv::platform {

namespace {

// Code page names as the terminal and Qt spell them, and their Windows code page identifiers.
struct NamedCodePage {
    const char* name;
    UINT id;
};
constexpr NamedCodePage kCodePages[] = {
    {"windows-1252", 1252}, {"cp1252", 1252},       {"latin1", 28591},  {"iso-8859-1", 28591},
    {"gbk", 936},           {"cp936", 936},         {"gb2312", 936},    {"gb18030", 54936},
    {"big5", 950},          {"cp950", 950},         {"shift_jis", 932}, {"euc-kr", 949},
    {"windows-1250", 1250}, {"windows-1251", 1251}, {"utf-8", CP_UTF8},
};

bool sameName(std::string_view a, const char* b) {
    const std::string_view other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == y;
           });
}

// The code page's identifier, when Windows has it installed.
std::optional<UINT> codePageId(std::string_view name) {
    for (const NamedCodePage& page : kCodePages) {
        if (sameName(name, page.name))
            return IsValidCodePage(page.id) ? std::optional<UINT>(page.id) : std::nullopt;
    }
    return std::nullopt;
}

// UTF-8, GB18030 and the other code pages above 50000 take no flags and no default character.
bool takesNoDefaultChar(UINT id) {
    return id == CP_UTF8 || id == 54936 || id >= 50000;
}

std::function<void()>& stopCallback() {
    static std::function<void()> callback;
    return callback;
}

// Runs on a thread the system starts for the event. Ctrl+C and Ctrl+Break are handled by posting the
// stop; closing the console, logging off and shutting down end the process once the handler
// returns, so the handler waits a little for the program to finish its stop.
BOOL WINAPI onConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            stopCallback()();
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            stopCallback()();
            Sleep(2000);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

std::optional<std::u16string> decodeCodePage(std::string_view codePage, std::string_view bytes) {
    const std::optional<UINT> id = codePageId(codePage);
    if (!id)
        return std::nullopt;
    if (bytes.empty())
        return std::u16string();
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    const int inLength = static_cast<int>(bytes.size());
    // Without MB_ERR_INVALID_CHARS an undefined sequence becomes the replacement, not a failure.
    const int needed = MultiByteToWideChar(*id, 0, bytes.data(), inLength, nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    const int written = MultiByteToWideChar(*id, 0, bytes.data(), inLength, wide.data(), needed);
    if (written <= 0)
        return std::nullopt;
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");
    return std::u16string(reinterpret_cast<const char16_t*>(wide.data()), static_cast<size_t>(written));
}

std::optional<std::string> encodeCodePage(std::string_view codePage, std::u16string_view text) {
    const std::optional<UINT> id = codePageId(codePage);
    if (!id)
        return std::nullopt;
    if (text.empty())
        return std::string();
    if (text.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int inLength = static_cast<int>(text.size());
    // A character the code page lacks becomes '?', never a look-alike ("best fit") that would
    // change what the server reads.
    const bool plain = takesNoDefaultChar(*id);
    const DWORD flags = plain ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* defaultChar = plain ? nullptr : "?";
    const int needed = WideCharToMultiByte(*id, flags, wide, inLength, nullptr, 0, defaultChar, nullptr);
    if (needed <= 0)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(needed), '\0');
    const int written =
        WideCharToMultiByte(*id, flags, wide, inLength, bytes.data(), needed, defaultChar, nullptr);
    if (written <= 0)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(written));
    return bytes;
}

bool watchStopRequests(std::function<void()> onStop) {
    static std::once_flag once;
    stopCallback() = std::move(onStop);
    bool installed = true;
    std::call_once(once, [&] { installed = SetConsoleCtrlHandler(onConsoleControl, TRUE) != 0; });
    return installed;
}

bool runsAsRoot() {
    return false;
}

}  // namespace qv::platform
