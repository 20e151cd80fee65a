// The page as text: what it holds, in which order, and that nothing of the
// log becomes markup. What a reader sees in a browser is checked by
// scripts/test-report.sh.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "report/LogReader.h"
#include "report/Report.h"
#include "report/ReportPage.h"
#include "tests/support/TrialFixture.h"
#include "tests/support/WorkedExampleLog.h"

namespace lapwatch::test {
namespace {

// The leading line break puts the header on its own line after the text before it, so sessions can
// simply be strung together. The date keeps the log's blank before the comma; the page shows
// "05.07.2011 , 09:42" as "05.07.2011, 09:42 Uhr".
std::string Header(const char* date) {
    return std::string("\r\n---------------------  Start Session: ") + date +
           " Uhr  ---------------------\r\n";
}

// The worked example's session, started at another time.
std::string CompleteSession(const char* date) { return Header(date) + kWorkedExampleLines; }

std::string PageOf(const std::string& logText) {
    std::istringstream in(logText);
    std::ostringstream out;
    WriteReportPage(ReadSessionLog(in), out);
    return out.str();
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The part of the page that shows one session.
std::string Article(const std::string& page, int number) {
    // The closing quote belongs to the search text: without it, number 1 would also fit an id such
    // as sitzung-10.
    const std::string start = "<article class=\"sitzung\" id=\"sitzung-" + std::to_string(number) + "\"";
    const size_t begin = page.find(start);
    if (begin == std::string::npos) return "";
    return page.substr(begin, page.find("</article>", begin) - begin);
}

// The bars' laps and deviations, in the order drawn.
std::string Bars(const std::string& article) {
    // Group 1 is the lap, group 2 its deviation in whole hundredths of a second. Both attributes
    // must stand side by side in this order, or the bar is not picked up.
    static const std::regex bar("data-runde=\"(\\w+)\" data-abweichung=\"(-?\\d+)\"");
    std::string bars;
    for (std::sregex_iterator it(article.begin(), article.end(), bar), end; it != end; ++it)
        bars += (*it)[1].str() + (*it)[2].str() + " ";
    return bars;
}

TEST(ReportPageTest, SessionsNewestFirstEachWithItsChart) {
    const std::string log = CompleteSession("05.07.2011 , 09:42") + Header("06.07.2011 , 10:05") +
                            "Einf\xFChrungsrunde: 14:05.37\r\nSetzzeit 1:       12:48.20\r\n"
                            "Best\xE4tigung 1A:   12:48.10 (Strafpunkte: 1.0 Pkt.) (Zeitabweichung: -0.10 Sek.)\r\n" +
                            CompleteSession("07.07.2011 , 08:00");
    const std::string page = PageOf(log);
    const size_t third = page.find("<h3>Sitzung 3: 07.07.2011, 08:00 Uhr</h3>");
    const size_t second = page.find("<h3>Sitzung 2: 06.07.2011, 10:05 Uhr</h3>");
    const size_t first = page.find("<h3>Sitzung 1: 05.07.2011, 09:42 Uhr</h3>");
    // Only the oldest heading needs this check: npos is the largest size_t, so a missing third or
    // second heading fails one of the comparisons below, while a missing first would pass as the
    // last position.
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(third, second);
    EXPECT_LT(second, first);

    // Each entry is a lap and its deviation in hundredths: 1A85 is lap 1A at +0.85 seconds. The
    // amounts add up to 85 + 30 + 0 + 51 + 12 + 0 = 178, and at 0.1 points for each hundredth that
    // is the 17.8 points looked for below.
    const std::string complete = "1A85 2A-30 3A0 1B51 2B-12 3B0 ";
    EXPECT_EQ(Bars(Article(page, 1)), complete);
    EXPECT_EQ(Bars(Article(page, 3)), complete);
    EXPECT_EQ(Bars(Article(page, 2)), "1A-10 ");
    EXPECT_NE(Article(page, 2).find("Nicht beendet (Zeiten bis Best\xC3\xA4tigung 1A)"), std::string::npos);
    EXPECT_NE(Article(page, 1).find("Vollst\xC3\xA4ndig"), std::string::npos);
    EXPECT_NE(Article(page, 1).find("<td class=\"zahl\">17.8 Pkt.</td>"), std::string::npos);
    EXPECT_NE(Article(page, 1).find("Setzzeit 1: 12:48.20"), std::string::npos) << "the set time the laps confirm";
    EXPECT_EQ(Count(page, "<figure class=\"diagramm abweichungen\">"), 3u);
    EXPECT_EQ(Count(page, "<circle class=\"punkt\""), 2u) << "the two complete sessions on the line";
}

TEST(ReportPageTest, NothingOfTheLogBecomesMarkup) {
    const std::string log = CompleteSession("05.07.2011 , 09:42") +
                            "<script>alert('x')</script>\r\n"
                            "<img src=x onerror=\"alert(1)\"> & </code></li>\r\n"
                            "Durchschnitt:          <b>97.0</b> km/h\r\n";
    const std::string page = PageOf(log);
    EXPECT_EQ(Count(page, "<script"), 0u);
    EXPECT_EQ(Count(page, "<img"), 0u);
    EXPECT_EQ(Count(page, "<b>"), 0u);
    EXPECT_NE(page.find("<code>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</code>"), std::string::npos);
    EXPECT_NE(page.find("<code>&lt;img src=x onerror=&quot;alert(1)&quot;&gt; &amp; &lt;/code&gt;&lt;/li&gt;</code>"),
              std::string::npos);
    // The third line begins with a label and a number like a line of the log but carries tags
    // around the number, so it counts as not recognized along with the other two.
    EXPECT_NE(page.find("3 Zeilen nicht erkannt"), std::string::npos);
}

TEST(ReportPageTest, ThePageStandsAlone) {
    const std::string page = PageOf(CompleteSession("05.07.2011 , 09:42") + "fremd\r\n");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"de\">", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // These texts stand for what a page would load, link to or run. The search covers the log's
    // own lines too, so the log used here must not contain them.
    for (const char* outside : {"http:", "https:", "src=", "href=\"/", "<link", "<script", "url("})
        EXPECT_EQ(Count(page, outside), 0u) << outside;
    EXPECT_NE(page.find("1 Zeile nicht erkannt"), std::string::npos);
    EXPECT_NE(page.find("Gleichm\xC3\xA4\xC3\x9Figkeit"), std::string::npos);
    EXPECT_NE(page.find("break-inside: avoid"), std::string::npos);
    // The log's Windows-1252 arrives as UTF-8: no byte of it stands alone.
    EXPECT_EQ(Count(page, "\xFC"), 0u);
    EXPECT_NE(page.find("Einf\xC3\xBChrungsrunde"), std::string::npos);
}

// A byte of the log reaches the page as the window would show it; control
// characters, and the five bytes Windows-1252 leaves undefined, as a replacement.
TEST(ReportPageTest, EachByteOfTheLogAsThePageShowsIt) {
    const char kReplacement[] = "\xEF\xBF\xBD";
    // The tab is the one control character here that passes unchanged. Windows-1252 gives the
    // bytes 80 and 9F to characters that have other numbers in Unicode, so those cannot simply be
    // taken over; A0 and FC keep their number and only become two bytes.
    const struct {
        char byte;
        std::string shown;
    } cases[] = {
        {'\x81', kReplacement}, {'\x8D', kReplacement}, {'\x8F', kReplacement}, {'\x90', kReplacement},
        {'\x9D', kReplacement}, {'\x01', kReplacement}, {'\x7F', kReplacement}, {'\x80', "\xE2\x82\xAC"},
        {'\x9F', "\xC5\xB8"},  {'\xA0', "\xC2\xA0"},  {'\xFC', "\xC3\xBC"},  {'\t', "\t"},
    };
    for (const auto& c : cases) {
        const std::string page = PageOf(CompleteSession("05.07.2011 , 09:42") + "x" + c.byte + "y\r\n");
        EXPECT_NE(page.find("<code>x" + c.shown + "y</code>"), std::string::npos)
            << "byte " << static_cast<int>(static_cast<unsigned char>(c.byte));
    }
}

TEST(ReportPageTest, AnEmptyLogStillGivesAPage) {
    const std::string page = PageOf("");
    EXPECT_NE(page.find("0 Sitzungen im Log"), std::string::npos);
    EXPECT_NE(page.find("Keine Sitzung im Log."), std::string::npos);
    // With no line left over the page leaves the remark out, unlike the command's closing text,
    // which names a count of 0.
    EXPECT_EQ(page.find("nicht erkannt"), std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

// Mean, best and worst of each half; a missing lap counts for nothing.
TEST(ReportPageTest, SteadinessPerHalf) {
    // The second session holds only lap 2A, so its first half has a gap on either side of it and
    // its second half is empty.
    std::istringstream in(CompleteSession("05.07.2011 , 09:42") + Header("06.07.2011 , 10:05") +
                          "Best\xE4tigung 2A:   12:48.10 (Strafpunkte: 1.2 Pkt.) (Zeitabweichung: -0.12 Sek.)\r\n");
    const SessionLog log = ReadSessionLog(in);
    // Best and worst are lap indices over both halves, 0 to 2 for 1A to 3A and 3 to 5 for 1B to
    // 3B, and -1 when the half has no lap. In the first session half 0 sums 85 + 30 + 0 = 115, the
    // sign of -30 dropped; 3A (index 2) is best and 1A (index 0) worst. A single lap is both.
    const struct {
        int session;
        int half;
        int laps;
        long absoluteSum;
        int best;
        int worst;
    } cases[] = {
        {0, 0, 3, 115, 2, 0}, {0, 1, 3, 63, 5, 3}, {1, 0, 1, 12, 1, 1}, {1, 1, 0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.session) + "/" + std::to_string(c.half));
        const HalfSteadiness half = SteadinessOf(log.sessions[c.session], c.half);
        EXPECT_EQ(half.laps, c.laps);
        EXPECT_EQ(half.absoluteSum, c.absoluteSum);
        EXPECT_EQ(half.best, c.best);
        EXPECT_EQ(half.worst, c.worst);
    }
    const std::string page = PageOf(CompleteSession("05.07.2011 , 09:42"));
    // 115 / 3 gives 0.38 seconds and 63 / 3 gives 0.21. A deviation of zero is shown with an
    // equals sign in place of plus or minus.
    EXPECT_NE(page.find("<td class=\"zahl\">0.38</td><td>3A =0.00</td><td>1A +0.85</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"zahl\">0.21</td><td>3B =0.00</td><td>1B +0.51</td>"), std::string::npos);
}

// A session with a press marked in its log names what took each segment's
// time; one without a mark and without a receiver's record names nothing.
TEST(ReportPageTest, AGpsSessionNamesTheSourceOfEachSegment) {
    const std::string marked = Header("06.07.2011 , 10:05") +
                               "Einf\xFChrungsrunde: 14:05.37\r\nSetzzeit 1:       12:48.20 [Taste]\r\n"
                               "Best\xE4tigung 1A:   12:48.10 (Strafpunkte: 1.0 Pkt.) (Zeitabweichung: -0.10 Sek.)\r\n";
    const std::string page = PageOf(CompleteSession("05.07.2011 , 09:42") + marked);
    // Matches a table row from its name through a time and two more cells to the source cell. The
    // source may be empty, so segments not driven match as well.
    static const std::regex source("<td>([^<]+)</td><td class=\"zahl\">[^<]*</td>(?:<td[^>]*>[^<]*</td>){2}"
                                   "<td class=\"quelle\">(\\w*)</td>");
    const std::string article = Article(page, 2);
    std::string sources;
    for (std::sregex_iterator it(article.begin(), article.end(), source), end; it != end; ++it)
        sources += (*it)[2].str() + " ";
    // Eleven rows in all: three with a source, and eight empty ones that add just their separating
    // blank.
    EXPECT_EQ(sources, "GPS Taste GPS " + std::string(8, ' ')) << "nothing for the segments not driven";
    EXPECT_NE(article.find("<th>Genommen von</th>"), std::string::npos);
    EXPECT_EQ(Article(page, 1).find("quelle"), std::string::npos);
    EXPECT_EQ(Article(page, 1).find("Genommen von"), std::string::npos);
}

TEST(ReportCommandTest, APageThatCannotBeWrittenIsSaidAndNotLeftHalf) {
    ScopedWorkingDirectory directory;
    WriteFile("RQZ_Logfile.txt", CompleteSession("05.07.2011 , 09:42"));
    const std::string page = directory.Path() + "/missing-folder/page.html";
    const ReportOutcome outcome = WriteReport("RQZ_Logfile.txt", page);
    EXPECT_EQ(outcome.result, ReportOutcome::PageNotWritten);
    EXPECT_FALSE(FileExists(page));
    // The same log gives a page under a plain name, so the failure above comes from the path
    // alone. The call below writes over that page and succeeds again.
    EXPECT_EQ(WriteReport("RQZ_Logfile.txt", "page.html").result, ReportOutcome::Written);
    EXPECT_EQ(ReportOutcomeText(WriteReport("RQZ_Logfile.txt", "page.html"), "RQZ_Logfile.txt", "page.html"),
              "Auswertung \"page.html\" geschrieben: 1 Sitzung, 0 Zeilen nicht erkannt.");
}

}  // namespace
}  // namespace lapwatch::test
