#pragma once
// The numbered string table (resources/messages/*.tsv) and the formatters
// that expand its texts.
#include <cstddef>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

// Copies message `id` into buf (at most size - 1 characters, always terminated).
// A missing id yields "%u DEBUG - Unable to load string" and false; size 0 does nothing.
bool LoadMessage(unsigned id, char* buf, size_t size);

// The message text, or the "DEBUG" text when it is missing.
std::string Message(unsigned id);

// True when the table holds `id`.
bool HasMessage(unsigned id);

// Text of a socket error or echo status: the message whose id equals `code`
// (at most 249 characters) or "[%d]".
std::string ErrorText(int code);

// One insert of FormatMessageText: text or integer.
using MessageArg = std::variant<std::string_view, long long, unsigned long long>;

// Any integer as an insert. Needed for unsigned int, uint16_t and the like,
// which convert to neither alternative unambiguously by themselves.
template <std::integral T>
constexpr MessageArg IntArg(T value)
{
    if constexpr (std::is_signed_v<T>)
        return MessageArg(static_cast<long long>(value));
    else
        return MessageArg(static_cast<unsigned long long>(value));
}

// Expands numbered inserts "%1", "%1!s!", "%2!-12u!", "%3!-d!", "%%" (and "%n"
// as CR LF, "%t" as tab, "%0" ends the text). Returns false and leaves `out`
// untouched when an insert is missing or its conversion does not fit its argument.
bool FormatMessageText(std::string& out, std::string_view format, std::initializer_list<MessageArg> args);

// The text without its trailing CR and LF (a status line shows one line).
std::string WithoutLineEnd(std::string text);

// printf-style expansion of a message text ("%s", "%u", ...).
std::string FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatMessage(unsigned id, ...);   // printf-style on message `id`

// The lines of a message file ("<id><TAB><text>", escapes \r \n \t \\; blank
// lines and "#" comments skipped) in file order, duplicates kept. Lines that
// are none of these go to `bad` (1-based line numbers) when it is given.
std::vector<std::pair<unsigned, std::string>> ParseMessageTable(std::string_view data,
                                                                std::vector<size_t>* bad = nullptr);

} // namespace corvane
