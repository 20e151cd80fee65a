// Any bytes as a session log: reading never fails, the page has one article
// per session read, and nothing of the log becomes markup.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "report/LogReader.h"
#include "report/ReportPage.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const lapwatch::SessionLog log = lapwatch::ReadSessionLog(in);
    Require(log.unreadSamples.size() <= lapwatch::kUnreadSampleCount);
    for (const lapwatch::UnreadLine& line : log.unreadSamples) Require(line.text.size() <= lapwatch::kUnreadSampleLength);
    std::ostringstream out;
    lapwatch::WriteReportPage(log, out);
    const std::string page = out.str();
    Require(Count(page, "<article ") == log.sessions.size());
    Require(Count(page, "<script") == 0 && Count(page, "<b>") == 0);
    return 0;
}
