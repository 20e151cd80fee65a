// The page's escaping rests on types: only this program's literals and what
// is made of them and of numbers are markup; any other text goes in escaped.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

#include "report/Html.h"

namespace lapwatch {
namespace {

template <typename T, typename = void>
struct StreamsIntoHtml : std::false_type {};
template <typename T>
struct StreamsIntoHtml<T, std::void_t<decltype(std::declval<Html&>() << std::declval<T>())>> : std::true_type {};

// A text read at run time never becomes markup by being streamed.
static_assert(!StreamsIntoHtml<std::string>::value);
static_assert(!StreamsIntoHtml<const char*>::value);
static_assert(!StreamsIntoHtml<std::string_view>::value);
static_assert(!std::is_constructible_v<Markup, std::string>);
static_assert(!std::is_constructible_v<Markup, const char*>);
// What the page writes: literals, markup made of them, numbers, and texts escaped.
static_assert(StreamsIntoHtml<const char (&)[4]>::value);
static_assert(StreamsIntoHtml<Markup>::value);
static_assert(StreamsIntoHtml<PageText>::value);
static_assert(StreamsIntoHtml<long>::value);

std::string PageOf(void (*write)(Html&)) {
    std::ostringstream out;
    {
        Html html(out);
        write(html);
    }
    return out.str();
}

TEST(HtmlTest, TextsGoInEscapedAndMarkupAsItStands) {
    const struct {
        const char* name;
        void (*write)(Html&);
        const char* page;
    } cases[] = {
        {"a literal", [](Html& h) { h << "<td class=\"zahl\">"; }, "<td class=\"zahl\">"},
        {"a text of the program", [](Html& h) { h << AsText("1A <b>\"x\"</b> & \xFC"); },
         "1A &lt;b&gt;&quot;x&quot;&lt;/b&gt; &amp; \xC3\xBC"},
        {"numbers formatted into markup", [](Html& h) { h << Markup::Format("<rect x=\"%.1f\"/>", 2.25); },
         "<rect x=\"2.2\"/>"},
        {"markup formatted into markup", [](Html& h) { h << Markup::Format("<g>%s</g>", Markup("<b/>")); },
         "<g><b/></g>"},
        {"a table's name as a class", [](Html& h) { h << Markup::Identifier("band-schnell\" onload=\"x"); },
         "band-schnell--onload--x"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageOf(c.write), c.page) << c.name;
}

}  // namespace
}  // namespace lapwatch
