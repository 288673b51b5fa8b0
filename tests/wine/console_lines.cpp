// Prints what the console of a running program shows, a line of its screen buffer per line,
// without the blanks that fill each line out. A windowed program's console is a window of its
// own, whose text nothing outside it can read; a program attached to the same console can.
//   console_lines PROGRAM.EXE     (the name of the running program's executable)
// Exits 1 when no such program runs or it has no console.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <string>
#include <vector>

namespace {

DWORD ProcessIdOf(const char* pszExecutable) {
    const HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD dwId = 0;
    for (BOOL bMore = Process32First(hSnapshot, &entry); bMore != 0 && dwId == 0;
         bMore = Process32Next(hSnapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, pszExecutable) == 0) {
            dwId = entry.th32ProcessID;
        }
    }
    CloseHandle(hSnapshot);
    return dwId;
}

std::string Utf8(const std::wstring& text) {
    const int nBytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        nBytes, nullptr, nullptr);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    // Where the lines go: this program's own output, which attaching to a console replaces.
    const HANDLE hOut = GetStdHandle(STD_OUTPUT_HANDLE);
    const DWORD dwProcess = ProcessIdOf(argv[1]);
    FreeConsole();
    if (dwProcess == 0 || AttachConsole(dwProcess) == 0) {
        return 1;
    }
    const HANDLE hConsole =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (hConsole == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(hConsole, &info) == 0) {
        return 1;
    }
    std::string text;
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD dwRead = 0;
        ReadConsoleOutputCharacterW(hConsole, line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, y}, &dwRead);
        std::wstring row = line.substr(0, dwRead);
        row.erase(row.find_last_not_of(L' ') + 1);
        text += Utf8(row) + "\n";
    }
    CloseHandle(hConsole);
    FreeConsole();
    DWORD dwWritten = 0;
    WriteFile(hOut, text.data(), static_cast<DWORD>(text.size()), &dwWritten, nullptr);
    return 0;
}
