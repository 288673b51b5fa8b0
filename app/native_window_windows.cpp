#include <windows.h>

#include <QWidget>
#include <string>

#include "app/native_window.h"
#include "res/resource_ids.h"

namespace app::native {
namespace {

HWND HandleOf(QWidget& window) {
    return reinterpret_cast<HWND>(window.winId());
}

void SetIcon(HWND hWnd, WPARAM nWhich, int nSizeMetric) {
    const int nSide = GetSystemMetrics(nSizeMetric);
    // Shared: the system keeps the icon for as long as the program runs.
    HANDLE hIcon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                              IMAGE_ICON, nSide, nSide, LR_DEFAULTCOLOR | LR_SHARED);
    if (hIcon != nullptr) {
        SendMessageW(hWnd, WM_SETICON, nWhich, reinterpret_cast<LPARAM>(hIcon));
    }
}

}  // namespace

void SetProgramIcon(QWidget& window, int /*nLargest*/) {
    const HWND hWnd = HandleOf(window);
    SetIcon(hWnd, ICON_BIG, SM_CXICON);
    SetIcon(hWnd, ICON_SMALL, SM_CXSMICON);
}

void AddAboutItem(QWidget& window) {
    HMENU hMenu = GetSystemMenu(HandleOf(window), FALSE);
    if (hMenu == nullptr) {
        return;
    }
    const wchar_t* pszText = nullptr;
    // With no buffer, the length of the string where the resource holds it, unterminated.
    const int nLength =
        LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, reinterpret_cast<LPWSTR>(&pszText), 0);
    if (nLength <= 0 || pszText == nullptr) {
        return;
    }
    const std::wstring text(pszText, static_cast<std::size_t>(nLength));
    AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(hMenu, MF_STRING, IDM_ABOUTBOX, text.c_str());
}

bool IsAboutCommand(const QByteArray& eventType, const void* pMessage) {
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const MSG* pMsg = static_cast<const MSG*>(pMessage);
    return pMsg->message == WM_SYSCOMMAND && (pMsg->wParam & 0xFFF0) == IDM_ABOUTBOX;
}

bool StartSystemMove(QWidget& window) {
    // Qt posts its request for the move, and a button let go before the request is taken up
    // leaves the window hanging on the pointer, with every key going to the move, until the
    // next click. Asked for at once, and only while the button is down, the move ends with it.
    const int nButton = GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
    if ((GetAsyncKeyState(nButton) & 0x8000) == 0) {
        return false;
    }
    const HWND hWnd = HandleOf(window);
    ReleaseCapture();
    // Returns when the move has ended.
    SendMessageW(hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    return true;
}

}  // namespace app::native
