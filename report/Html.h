#pragma once
// The page's text as it is built: markup as written, the log's texts escaped.

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/Cp1252.h"
#include "base/Format.h"

namespace lapwatch {

// Markup as the page writes it: this program's literals, and what is put
// together from them and from numbers. A text from elsewhere (the log, the
// GPS record, a settings value) has no way in but Html::Text, which escapes
// it: a line of the log can never become markup, whatever it holds.
class Markup {
public:
    // Implicit: a literal of this program is markup as it stands.
    template <std::size_t N>
    constexpr Markup(const char (&literal)[N]) : m_text(literal, N - 1) {}
    Markup() = default;

    // Numbers, and markup already made, formatted into a pattern of this program's.
    template <std::size_t N, typename... Values>
    static Markup Format(const char (&pattern)[N], const Values&... values) {
        return Markup(lapwatch::Format(pattern, Argument(values)...));
    }
    // A name of this program's tables used as a class or an identifier:
    // letters, digits and hyphens only, so it cannot leave its attribute.
    static Markup Identifier(std::string_view name);

    Markup& operator+=(const Markup& more) {
        m_text += more.m_text;
        return *this;
    }
    friend Markup operator+(Markup left, const Markup& right) { return left += right; }
    const std::string& str() const { return m_text; }
    bool empty() const { return m_text.empty(); }

private:
    explicit Markup(std::string text) : m_text(std::move(text)) {}

    template <typename Number>
    static Number Argument(Number number) {
        static_assert(std::is_arithmetic_v<Number>, "only numbers and markup are formatted into markup");
        return number;
    }
    static const char* Argument(const Markup& markup) { return markup.m_text.c_str(); }

    std::string m_text;
};

// A text of this program's own making in Windows-1252 (a number as the log
// writes it, a name from the trial's table): it goes in as the log's texts
// do, escaped.
struct PageText {
    std::string cp1252;
};
inline PageText AsText(std::string cp1252) { return {std::move(cp1252)}; }

// The page is built in a buffer that goes out piece by piece.
class Html {
public:
    explicit Html(std::ostream& out) : m_out(out) {}
    ~Html() { Flush(); }

    Html& operator<<(const Markup& markup) {
        m_text += markup.str();
        return *this;
    }
    Html& operator<<(const PageText& text) { return Text(text.cp1252); }
    Html& operator<<(long number) {
        m_text += std::to_string(number);
        return *this;
    }
    // A text of the log, in Windows-1252: escaped, and any control character shown as a replacement.
    // The five bytes that Windows-1252 leaves undefined come out of the conversion as C1 controls.
    Html& Text(std::string_view cp1252) {
        const std::string utf8 = Cp1252ToUtf8(std::string(cp1252));
        for (size_t at = 0; at < utf8.size(); ++at) {
            if (IsC1Control(utf8, at))
                m_text += kReplacement, ++at;
            else
                Escape(utf8[at]);
        }
        return *this;
    }
    void Flush() {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

private:
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";

    // U+0080 to U+009F, whose UTF-8 is C2 80 to C2 9F.
    static bool IsC1Control(const std::string& utf8, size_t at) {
        return static_cast<unsigned char>(utf8[at]) == 0xC2 && at + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[at + 1]) <= 0x9F;
    }

    void Escape(char c) {
        switch (c) {
        case '&': m_text += "&amp;"; return;
        case '<': m_text += "&lt;"; return;
        case '>': m_text += "&gt;"; return;
        case '"': m_text += "&quot;"; return;
        case '\'': m_text += "&#39;"; return;
        default:
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                m_text += kReplacement;
            else
                m_text += c;
        }
    }

    std::ostream& m_out;
    std::string m_text;
};

inline Markup Markup::Identifier(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!safe) c = '-';
    }
    return Markup(std::move(text));
}

// A coordinate of a chart, to a tenth of its unit.
inline Markup Coordinate(double value) { return Markup::Format("%.1f", value); }

}  // namespace lapwatch
