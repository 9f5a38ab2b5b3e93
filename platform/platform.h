// The platform layer: the little the terminal and the demo server need from the operating system
// that standard C++ and Qt do not give them alike everywhere. Code-page conversion for code pages
// Qt cannot open by name (iconv on POSIX systems, MultiByteToWideChar and WideCharToMultiByte on
// Windows), the stop request of a console program (SIGINT and SIGTERM on POSIX systems, the
// console control events on Windows), and whether the process runs as root. One source file per system:
// platform_posix.cpp and platform_windows.cpp; everything outside this folder builds with any C++20 compiler
// Qt supports. Standard C++ only in this header, so the Windows side compiles without a Windows build of Qt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv::platform {

// Decodes bytes in the named code page ("GBK", "Big5", "windows-1252", ...) to UTF-16. A byte
// sequence the code page does not define becomes U+FFFD (on Windows: the code page's own
// replacement) and decoding carries on. Nothing when the system does not know the code page.
std::optional<std::u16string> decodeCodePage(std::string_view codePage, std::string_view bytes);

// Encodes UTF-16 text in the named code page; a character the code page lacks becomes '?'. Nothing
// when the system does not know the code page.
std::optional<std::string> encodeCodePage(std::string_view codePage, std::u16string_view text);

// From now on a request to stop the process (Ctrl+C, a termination signal, the console window
// closed) calls onStop instead of ending the process at once. onStop runs on a thread of its own
// (the system's on Windows), so it must only post the request to the program's event loop. Writing
// to a closed socket no longer ends the process either. Returns false when the system refused.
bool watchStopRequests(std::function<void()> onStop);

// The process runs as the POSIX super-user, where the embedded browser's sandbox refuses to start.
// Always false on Windows, whose browser sandbox runs under any account.
bool runsAsRoot();

}  // namespace qv::platform
