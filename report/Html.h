#pragma once
// The page's text as it is built: markup as written, the log's texts escaped.

#include <ostream>
#include <string>
#include <string_view>

#include "base/Cp1252.h"
#include "base/Format.h"

namespace lapwatch {

// The page is built in a buffer that goes out piece by piece.
class Html {
public:
    explicit Html(std::ostream& out) : m_out(out) {}
    ~Html() { Flush(); }

    Html& operator<<(std::string_view markup) {
        m_text += markup;
        return *this;
    }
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

// A coordinate of a chart, to a tenth of its unit.
inline std::string Coordinate(double value) { return Format("%.1f", value); }

}  // namespace lapwatch
