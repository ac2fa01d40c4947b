#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "state/program_state.h"

namespace vexmal {

bool PlaybackRunning(const ConsoleState& console);

// The letter A..Z a character of a played text plays as (lower case as capitals, a space as X
// when spaceAsX is on), or '\0' when the playback skips it.
char PlayedLetter(char c, bool spaceAsX);

// The skip loop: takes characters from the front of LoadedText until one plays as a letter
// A..Z (lower case as capitals, a space as X when the space option is on) and leaves it in
// CurrentPlainLetter. Returns false, with CurrentPlainLetter "", when the text is used up.
// betweenCharacters runs after each character taken, so that pending window events are handled.
bool TakeNextPlayableLetter(ConsoleState& console, const std::function<void()>& betweenCharacters);

// The end of a playback, slow or fast.
void EndPlayback(ConsoleState& console);

// Letters enciphered at once on the batch path in fast mode; a slice plays whole chunks.
inline constexpr std::size_t kFastPlaybackChunk = 4096;

// Fast mode in slices: plays letters until the text is used up or the budget is spent, with the
// same result as one letter per tick. The position display is told once, at the end of the slice.
// Returns true when the text is used up; the caller then ends the playback.
bool PlayFastSlice(ProgramState& state, std::chrono::steady_clock::duration budget);

}  // namespace vexmal
