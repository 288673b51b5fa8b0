#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include "app/wave_cue.h"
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

// The cues in the order of kCueFiles.
using Cues = std::array<WaveCue, kCueFiles.size()>;

// Where resource nResource stands in kCueFiles; none for a resource that is no cue.
std::optional<std::size_t> CueIndex(int nResource);

// Makes the cues' files known among the program's resources; once is enough, more do no harm.
void InitCueResources();

// Every cue, read where the program's resources hold it; a cue that does not load stays silent.
Cues LoadCueFiles();

}  // namespace app
