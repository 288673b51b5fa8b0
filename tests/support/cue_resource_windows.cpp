/*
 * Copies a cue out of the WAVE resources linked into the running executable, which the null module
 * name selects; a failed lookup or load gives an empty array.
 */
#include <windows.h>

#include "tests/support/cue_resource.h"

namespace tests {

QByteArray CueResource(int nResource) {
    const HMODULE hModule = GetModuleHandleW(nullptr);
    const HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(nResource), L"WAVE");
    if (hInfo == nullptr) {
        return {};
    }
    const HGLOBAL hData = LoadResource(hModule, hInfo);
    const void* pData = hData != nullptr ? LockResource(hData) : nullptr;
    if (pData == nullptr) {
        return {};
    }
    return {static_cast<const char*>(pData),
            static_cast<qsizetype>(SizeofResource(hModule, hInfo))};
}

}  // namespace tests
