#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "game/block_info.h"
#include "game/constants.h"
#include "game/game_field.h"
#include "render/ball_sprite.h"
#include "render/frame_stretcher.h"
#include "render/question.h"

namespace game {

// What the drawing keeps from frame to frame, beside the back buffer it describes.
struct CGameField::FrameState {
    // What a frame shows, as far as it decides which pixels differ from another frame.
    struct Look {
        bool bValid = false;
        std::uint64_t nBackground = 0;
        QRect ball;
        QRect paddle;
        std::array<QRect, MAX_BLOCKS> blocks{};  // null for a block not drawn
        int nSelected = -1;
        BlockInfo selected;  // the selected block as the question line was made from it
        QString question;
    };

    FrameState(QRect band, QColor ballFill) : ball(kBallSize, ballFill), questionBand(band) {}

    // What the game shows now.
    [[nodiscard]] Look LookOf(const CGameField& game) const;
    // The question line's font as drawn, fitted the first time it is asked for.
    const QFont& QuestionFont(const QFont& asked) {
        if (!questionFont) {
            questionFont = render::FittedFont(asked);
        }
        return *questionFont;
    }

    render::FrameStretcher stretch;
    render::BallSprite ball;
    Look shown;          // what the back buffer holds
    QRect questionBand;  // where the question line may draw
    std::optional<QFont> questionFont;
    bool bPrepared = false;       // a frame waits for the next paint
    QSize preparedPixels;         // the size it was stretched to
    bool bShownComplete = false;  // it shows every digit of the selected block's answer
};

}  // namespace game
