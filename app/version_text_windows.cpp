#include <windows.h>

#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/version_text.h"
#include "app/windows_version.h"

namespace app {

std::optional<std::string> ReadVersionText(const std::wstring& path) {
    DWORD dwHandle = 0;
    const DWORD dwSize = GetFileVersionInfoSizeW(path.c_str(), &dwHandle);
    if (dwSize == 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> block(std::size_t{dwSize} + 1);
    if (GetFileVersionInfoW(path.c_str(), 0, dwSize, block.data()) == 0) {
        return std::nullopt;
    }
    const std::uint16_t* pTranslation = nullptr;
    UINT nLength = 0;
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(const_cast<std::uint16_t**>(&pTranslation)),
                       &nLength) == 0 ||
        pTranslation == nullptr || nLength < 2 * sizeof(std::uint16_t)) {
        return std::nullopt;
    }
    wchar_t szKey[64];  // NOLINT(*-avoid-c-arrays): room for the key below and its zero
    std::swprintf(szKey, std::size(szKey), L"\\StringFileInfo\\%04x%04x\\ProductVersion",
                  pTranslation[0], pTranslation[1]);
    const wchar_t* pszValue = nullptr;
    UINT nChars = 0;
    std::string text = "Ver.:";
    if (VerQueryValueW(block.data(), szKey,
                       reinterpret_cast<void**>(const_cast<wchar_t**>(&pszValue)), &nChars) != 0 &&
        pszValue != nullptr) {
        // The length counts the terminating zero, where there is one.
        text += QString::fromWCharArray(pszValue, static_cast<qsizetype>(nChars))
                    .section(QChar(u'\0'), 0, 0)
                    .toStdString();
    }
    return text;
}

const char* GetVersionText() {
    // Built at the first reading that finds a version; a reading that fails is tried again.
    static std::string text;
    static bool bBuilt = false;
    if (!bBuilt) {
        std::wstring path(MAX_PATH, L'\0');
        DWORD dwLength = 0;
        // A path longer than the buffer comes back cut short: read again into a larger one.
        while ((dwLength = GetModuleFileNameW(nullptr, path.data(),
                                              static_cast<DWORD>(path.size()))) == path.size()) {
            path.resize(path.size() * 2);
        }
        path.resize(dwLength);
        if (const std::optional<std::string> read = ReadVersionText(path)) {
            text = *read;
            bBuilt = true;
        }
    }
    return text.c_str();
}

}  // namespace app
