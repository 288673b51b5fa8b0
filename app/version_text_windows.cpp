#include <windows.h>

#include <QString>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/version_text.h"
#include "app/windows_version.h"

namespace app {
namespace {

// The value at key in a version block, and its length in the value's own units; none where the
// block has no such value.
template <typename T>
std::optional<std::pair<const T*, UINT>> VersionValue(std::vector<std::uint8_t>& block,
                                                      const wchar_t* pszKey) {
    void* pValue = nullptr;
    UINT nLength = 0;
    if (VerQueryValueW(block.data(), pszKey, &pValue, &nLength) == 0 || pValue == nullptr) {
        return std::nullopt;
    }
    return std::pair{static_cast<const T*>(pValue), nLength};
}

}  // namespace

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
    // Language and code page, a 16-bit word each; the length counts bytes.
    const auto translation = VersionValue<std::uint16_t>(block, L"\\VarFileInfo\\Translation");
    if (!translation || translation->second < 2 * sizeof(std::uint16_t)) {
        return std::nullopt;
    }
    wchar_t szKey[64];  // NOLINT(*-avoid-c-arrays): room for the key below and its zero
    std::swprintf(szKey, std::size(szKey), L"\\StringFileInfo\\%04x%04x\\ProductVersion",
                  translation->first[0], translation->first[1]);
    std::string text = "Ver.:";
    // A string's length counts characters, the terminating zero among them where there is one.
    if (const auto version = VersionValue<wchar_t>(block, szKey)) {
        text += QString::fromWCharArray(version->first, static_cast<qsizetype>(version->second))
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
