#pragma once
// The stopwatch keeps its texts in Windows-1252; these convert at the edges
// (UTF-16 for the window, UTF-8 for a Linux terminal).

#include <string>

namespace lapwatch {

std::wstring Cp1252ToWide(const std::string& text);
// Characters that Windows-1252 cannot hold become '?'.
std::string WideToCp1252(const std::wstring& text);
std::string Cp1252ToUtf8(const std::string& text);

}  // namespace lapwatch
