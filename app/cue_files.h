#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/sound_player.h"

namespace app {

// A cue: its wave resource number and its file among the program's resources.
struct CueFile {
    int nResource;
    const char* pszPath;
};

constexpr std::array<CueFile, 4> kCueFiles{{
    {game::IDR_WAVE_HIT, ":/sounds/hit.wav"},
    {game::IDR_WAVE_PADDLE, ":/sounds/paddle.wav"},
    {game::IDR_WAVE_CORRECT, ":/sounds/correct.wav"},
    {game::IDR_WAVE_WRONG, ":/sounds/wrong.wav"},
}};

// The samples of each cue in the stream format, in the order of kCueFiles.
using CueSamples = std::array<std::vector<std::int16_t>, kCueFiles.size()>;

// Where resource nResource stands in kCueFiles; none for a resource that is no cue.
std::optional<std::size_t> CueIndex(int nResource);

// Reads and decodes every cue; a cue that does not load stays silent.
CueSamples LoadCueFiles();

}  // namespace app
