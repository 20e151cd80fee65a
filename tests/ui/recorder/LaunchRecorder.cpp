// Stands in for the web browser in the window tests. Registered as the program
// that opens https addresses, it appends each address it is given to a file,
// one a line in UTF-8, instead of showing it.
//
//   lapwatch-launch-recorder <record-file> <address>
//
// Given an empty record file, it fails at once, as a browser that cannot start.

#include <windows.h>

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    if (argv[1][0] == L'\0') return 1;
    const std::string line = Utf8(argv[2]) + "\r\n";
    // Launches may overlap: each holds the file alone while it appends its line.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const HANDLE file = CreateFileW(argv[1], FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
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
