// The routine an error report names, taken from the compiler rather than typed at each call: the
// reporter receives the caller's source location and this turns its function signature
// ("void frmAddOrder::btnSubmit_Click()") into the bare name the report shows ("btnSubmit_Click").
// constexpr, so a name can also be checked while compiling.
#pragma once

#include <string_view>

#if __has_include(<source_location>)
#include <source_location>
#endif

namespace qv {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// A standard library without std::source_location (clang 14 over libstdc++ 12, which the fuzz
// build uses): the compiler's builtin gives the bare function name, which routineName keeps.
struct SourceLocation {
    static constexpr SourceLocation current(const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation here;
        here.m_function = function;
        return here;
    }
    constexpr const char* function_name() const noexcept { return m_function; }

private:
    const char* m_function = "";
};
#endif

namespace routine_detail {

constexpr bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

constexpr bool isOpening(char c) {
    return c == '(' || c == '<' || c == '[' || c == '{';
}

constexpr bool isClosing(char c) {
    return c == ')' || c == '>' || c == ']' || c == '}';
}

constexpr std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The position of the bracket that opens the one closing at `close`, counting only that kind of
// bracket; npos when it is unbalanced.
constexpr size_t openingOf(std::string_view s, size_t close) {
    const char closing = s[close];
    const char opening = closing == ')' ? '(' : closing == '>' ? '<' : closing == ']' ? '[' : '{';
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (s[i] == closing)
            ++depth;
        else if (s[i] == opening && --depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// Where the operator name starts ("operator()", "operator==", "operator bool"), or npos.
constexpr size_t operatorStart(std::string_view s) {
    constexpr std::string_view kOperator = "operator";
    for (size_t at = s.rfind(kOperator); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : s.rfind(kOperator, at - 1)) {
        const bool startsWord = at == 0 || !isIdentifierChar(s[at - 1]);
        const size_t after = at + kOperator.size();
        const bool endsWord = after >= s.size() || !isIdentifierChar(s[after]);
        if (startsWord && endsWord)
            return at;
    }
    return std::string_view::npos;
}

// The text after the last "::" or blank that is outside every bracket.
constexpr std::string_view lastComponent(std::string_view s) {
    int depth = 0;
    for (size_t i = s.size(); i-- > 0;) {
        const char c = s[i];
        if (isClosing(c))
            ++depth;
        else if (isOpening(c))
            --depth;
        else if (depth == 0 && (c == ' ' || (c == ':' && i > 0 && s[i - 1] == ':')))
            return s.substr(i + 1);
    }
    return s;
}

// Drops a trailing "[with T = int]" (GCC) or "[T = int]" (clang).
constexpr std::string_view withoutTemplateNote(std::string_view s) {
    if (s.empty() || s.back() != ']')
        return s;
    const size_t open = openingOf(s, s.size() - 1);
    return open == std::string_view::npos ? s : trim(s.substr(0, open));
}

// The signature without its parameter list and what follows it (cv, ref and noexcept).
constexpr std::string_view withoutParameters(std::string_view s) {
    const size_t close = s.rfind(')');
    if (close == std::string_view::npos)
        return s;
    const size_t open = openingOf(s, close);
    return open == std::string_view::npos ? s : trim(s.substr(0, open));
}

// GCC names a lambda "enclosing(args)::<lambda(int)>"; the enclosing function is the routine.
constexpr bool stripGccLambda(std::string_view& s) {
    if (s.empty() || s.back() != '>')
        return false;
    const size_t open = openingOf(s, s.size() - 1);
    if (open == std::string_view::npos || open < 2 || s.substr(open, 8) != "<lambda(" ||
        s.substr(open - 2, 2) != "::")
        return false;
    s = s.substr(0, open - 2);
    return true;
}

// Clang names a lambda's call "enclosing(args)::(anonymous class)::operator()() const" (or
// "(lambda at file:line:col)"); given the text before "operator()", it leaves the enclosing
// function's signature.
constexpr bool stripClangLambda(std::string_view before, std::string_view& s) {
    if (before.size() < 3 || before.substr(before.size() - 2) != "::" || before[before.size() - 3] != ')')
        return false;
    const size_t open = openingOf(before, before.size() - 3);
    if (open == std::string_view::npos)
        return false;
    const std::string_view closure = before.substr(open);
    if (closure.substr(0, 17) != "(anonymous class)" && closure.substr(0, 8) != "(lambda ")
        return false;
    if (open < 2 || before.substr(open - 2, 2) != "::")
        return false;
    s = before.substr(0, open - 2);
    return true;
}

}  // namespace routine_detail

// The bare name of the routine a compiler's function signature names: "btnSubmit_Click" for
// "void frmAddOrder::btnSubmit_Click()", the enclosing function for a lambda, "frmX" for a
// constructor, "operator==" for an operator. A bare name stays as it is.
constexpr std::string_view routineName(std::string_view function) {
    using namespace routine_detail;
    std::string_view s = trim(function);
    for (int level = 0; level < 16; ++level) {
        s = withoutTemplateNote(s);
        if (stripGccLambda(s))
            continue;
        const std::string_view head = withoutParameters(s);
        if (const size_t op = operatorStart(head); op != std::string_view::npos) {
            const std::string_view name = head.substr(op);
            if (name == "operator()" && stripClangLambda(head.substr(0, op), s))
                continue;
            return name;
        }
        std::string_view name = head;
        if (!name.empty() && name.back() == '>') {
            const size_t open = openingOf(name, name.size() - 1);
            if (open != std::string_view::npos && open > 0)
                name = name.substr(0, open);
        }
        name = lastComponent(name);
        return name.empty() ? trim(function) : name;
    }
    return trim(function);
}

}  // namespace qv
