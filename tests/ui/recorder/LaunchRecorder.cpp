// Stands in for the web browser in the window tests. Registered as the program
// that opens https addresses, it appends each address it is given to a file,
// one a line in UTF-8, instead of showing it.
//
//   lapwatch-launch-recorder <record-file> <address> [<stay-ms>]
//
// Given an empty record file, it fails at once, as a browser that cannot start.
// Given a time, it stays that long after recording, as a browser left open.

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kOpenAttempts = 1000;
constexpr DWORD kRetryMs = 10;

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

// 0 when the address was appended to the file.
int Record(const wchar_t* recordFile, const std::wstring& address) {
    const std::string line = Utf8(address) + "\r\n";
    // Launches may overlap: each holds the file alone while it appends its line.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const HANDLE file = CreateFileW(recordFile, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            const BOOL ok =
                WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            CloseHandle(file);
            return ok && written == line.size() ? 0 : 1;
        }
        Sleep(kRetryMs);
    }
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) return 2;
    if (argv[1][0] == L'\0') return 1;
    const int recorded = Record(argv[1], argv[2]);
    if (argc == 4) Sleep(static_cast<DWORD>(_wtoi(argv[3])));
    return recorded;
}
