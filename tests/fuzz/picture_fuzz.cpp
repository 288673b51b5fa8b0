// Any bytes as the first stage's picture: loading the background never crashes, never
// allocates without bound, and gives the field-sized background, which is the stage's gradient
// whenever the picture is not usable. The picture is read at most at the field's size, whatever
// size its header claims, so a claim of billions of pixels costs no more memory than a small one.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "game/game_field.h"
#include "game/sound_player.h"
#include "platform/fakes/fake_sound_output.h"
#include "platform/fakes/fake_window.h"
#include "render/background.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::filesystem::path g_directory;
// Kept to the end of the run, as the application is.
game::CGameField* g_pGame = nullptr;
QImage g_gradient;  // the first stage's background without a picture

// In the private directory for one input only: the fuzzer's own paths stay relative to where
// it was started.
class InDirectory {
  public:
    InDirectory() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(g_directory);
    }
    ~InDirectory() { std::filesystem::current_path(m_previous); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

  private:
    std::filesystem::path m_previous;
};

void WritePicture(const std::uint8_t* pData, std::size_t nSize) {
    std::FILE* pFile = std::fopen("e1.bmp", "wb");
    FUZZ_CHECK(pFile != nullptr);
    FUZZ_CHECK(nSize == 0 || std::fwrite(pData, 1, nSize, pFile) == nSize);
    FUZZ_CHECK(std::fclose(pFile) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::StartGuiApplication();
    // The pictures are looked up in the current directory: a private one, removed at exit.
    static const QTemporaryDir directory(QDir::tempPath() + QStringLiteral("/mw-picture-XXXXXX"));
    FUZZ_CHECK(directory.isValid());
    g_directory = directory.path().toStdU16String();

    static platform::FakeSoundOutput sound;
    g_pGame = new game::CGameField(std::make_shared<platform::FakeWindow>());
    const InDirectory inDirectory;
    g_pGame->LoadBackground();
    g_gradient = g_pGame->m_hBgBitmap;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const InDirectory inDirectory;
    WritePicture(pData, nSize);
    g_pGame->LoadBackground();
    const QSize field(g_pGame->m_nWidth, g_pGame->m_nHeight);
    const QImage picture = render::LoadPicture(QStringLiteral("e1.bmp"), field);
    const bool bUsable = !picture.isNull();
    FUZZ_CHECK(!bUsable || picture.format() == QImage::Format_RGB32);
    FUZZ_CHECK(picture.width() <= field.width() && picture.height() <= field.height());

    const QImage& background = g_pGame->m_hBgBitmap;
    // A usable picture covers the field; without one, the gradient is the single column.
    FUZZ_CHECK(background.width() == (bUsable ? g_pGame->m_nWidth : 1));
    FUZZ_CHECK(background.height() == g_pGame->m_nHeight);
    FUZZ_CHECK(background.format() == QImage::Format_RGB32);
    FUZZ_CHECK(bUsable || background == g_gradient);
    return 0;
}
