// The game drawn at any window size: client areas from 0 x 0 up, at one or two pixels per
// point, of games brought to their state by a few operations of play. After every paint the
// model's invariants still hold, the mouse is mapped with the scale of that paint, the frame
// redrawn where it changed equals the frame drawn whole, and the paint covers its whole target.
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/game_field.h"
#include "tests/fuzz/fuzz_game.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/game_operations.h"

namespace {

using game::CGameField;

platform::Size ClientSize(const CGameField& game, fuzz::InputReader& input) {
    switch (input.Choose(4)) {
        case 0:
            return {game.m_nWidth, game.m_nHeight};
        case 1:
            return {2 * game.m_nWidth, 2 * game.m_nHeight};
        case 2:
            // Small, where stretching is cheap, so that an input can paint many times.
            return {input.InRange(0, 360), input.InRange(0, 240)};
        default:
            return {input.InRange(0, 2 * game.m_nWidth), input.InRange(0, 2 * game.m_nHeight)};
    }
}

QImage PaintOnto(CGameField& game, platform::Size size, qreal dRatio, Qt::GlobalColor fill) {
    QImage target(static_cast<int>(size.nWidth * dRatio), static_cast<int>(size.nHeight * dRatio),
                  QImage::Format_RGB32);
    if (!target.isNull()) {
        target.setDevicePixelRatio(dRatio);
        target.fill(fill);
        QPainter painter(&target);
        game.PaintTo(painter);
    }
    return target;
}

void CheckFrame(CGameField& game, platform::Size size) {
    FUZZ_CHECK(game.m_dScaleX == static_cast<double>(size.nWidth) / game.m_nWidth);
    FUZZ_CHECK(game.m_dScaleY == static_cast<double>(size.nHeight) / game.m_nHeight);
    FUZZ_CHECK(game.m_nSelected >= 0 || game.ShownQuestion().isEmpty());
    QImage whole(game.m_hBackBitmap.size(), QImage::Format_RGB32);
    {
        QPainter painter(&whole);
        game.RenderFrame(painter);
    }
    FUZZ_CHECK(game.m_hBackBitmap == whole);
}

void Paint(CGameField& game, platform::FakeWindow& window, fuzz::InputReader& input) {
    const platform::Size size = ClientSize(game, input);
    window.SetClientSize(size);
    const qreal dRatio = input.Choose(4) == 0 ? 2.0 : 1.0;
    // The window prepares each frame before it paints; a paint without one makes its own.
    if (input.Choose(4) != 0) {
        game.PrepareFrame(dRatio);
        CheckFrame(game, size);
    }
    // What a paint leaves untouched keeps the colour it had, which differs between the two.
    const QImage onBlack = PaintOnto(game, size, dRatio, Qt::black);
    if (onBlack.isNull()) {
        return;  // an empty client area has nothing to paint
    }
    CheckFrame(game, size);
    const QImage onWhite = PaintOnto(game, size, dRatio, Qt::white);
    FUZZ_CHECK(onBlack == onWhite);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    fuzz::InputReader input(std::span(pData, nSize));
    fuzz::FuzzGame session(input);
    CGameField& game = session.Game();
    game.InitSurface();
    game.PrepareDrawing();
    fuzz::CheckInvariants(game);
    for (int nOps = 0; !input.AtEnd() && nOps < 32; ++nOps) {
        if (input.Choose(3) == 0) {
            fuzz::Operate(game, input);
        } else {
            Paint(game, session.Window(), input);
        }
        fuzz::CheckInvariants(game);
        session.Window().TakeMessages();
    }
    return 0;
}
