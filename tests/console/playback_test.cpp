/*
 * Plays loaded texts through the machine in two ways and expects the same result from both. The
 * slow way takes one playable letter at a time and enciphers it; the fast way works in slices
 * until PlayFastSlice returns true. The slow way serves as the reference, and EndPlayback closes
 * either one.
 */
#include "console/playback.h"

#include <gtest/gtest.h>

#include "console/typing.h"
#include "core/machine.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

ProgramState Loaded(const std::string& text, bool xAsSpace) {
    ProgramState state;
    InitMachineTables(state.Machine);
    state.Console.LoadedText = text;
    state.Console.Operation = FileOperation::PlaybackReady;
    state.Console.XasSpaceChecked = xAsSpace;
    return state;
}

// Slow playback, one letter per tick, as the timer runs it.
void PlaySlowly(ProgramState& state) {
    while (TakeNextPlayableLetter(state.Console, nullptr)) EncipherCurrentLetter(state);
    EndPlayback(state.Console);
}

TEST(Playback, SkipsWhatIsNoLetterAndPlaysSpacesAsXWhenAsked) {
    // Comma, digit and line end are skipped in both runs. Without the option the spaces go too,
    // leaving 10 letters. With it the space is played as X, and the X at the end shows as a space,
    // which makes 11.
    for (bool xAsSpace : {false, true}) {
        ProgramState state = Loaded("Hallo, Welt1\r\nX", xAsSpace);
        PlaySlowly(state);
        EXPECT_EQ(state.Console.PlainRaw, xAsSpace ? std::string("HALLO WELT ") : "HALLOWELTX");
        EXPECT_EQ(state.Console.CipherRaw.size(), xAsSpace ? 11u : 10u);
        EXPECT_EQ(state.Console.Operation, FileOperation::None);
        EXPECT_TRUE(state.Console.CurrentPlainLetter.empty());
    }
}

TEST(Playback, AFileWithoutLettersEndsAtOnce) {
    ProgramState state = Loaded("123 ,.;\r\n", false);
    EXPECT_FALSE(TakeNextPlayableLetter(state.Console, nullptr));
    EXPECT_TRUE(state.Console.LoadedText.empty());
    ProgramState fast = Loaded("123 ,.;\r\n", false);
    // True means that the text is used up, here in the first slice.
    EXPECT_TRUE(PlayFastSlice(fast, std::chrono::seconds(1)));
    EXPECT_TRUE(fast.Console.PlainDisplay.empty());
}

TEST(Playback, EventsRunBetweenCharactersAndEscapeEndsTheLoop) {
    ProgramState state = Loaded("  ,;abc", false);
    int calls = 0;
    EXPECT_FALSE(TakeNextPlayableLetter(state.Console, [&] {
        // The callback may change the console, so the loop has to look at the text again after
        // each call. It stops at the second call and never reaches abc.
        if (++calls == 2) state.Console.LoadedText.clear();  // Escape while skipping
    }));
    EXPECT_EQ(calls, 2);
}

TEST(Playback, FastSlicesGiveWhatOneLetterPerTickGives) {
    std::string text;
    for (int n = 0; n < 40000; ++n) text += "Le chiffre, 42 fois! "[n % 21];
    for (bool xAsSpace : {false, true}) {
        ProgramState slow = Loaded(text, xAsSpace);
        slow.Console.Playback = PlaybackMode::Fast;
        PlaySlowly(slow);
        ProgramState sliced = Loaded(text, xAsSpace);
        sliced.Console.Playback = PlaybackMode::Fast;
        int slices = 0;
        int notifications = 0;
        sliced.Machine.PositionsChanged = [&] { ++notifications; };
        while (!PlayFastSlice(sliced, std::chrono::nanoseconds(0))) ++slices;
        EndPlayback(sliced.Console);
        EXPECT_GT(slices, 3);  // a zero budget still plays one chunk a slice
        // Listeners hear once per slice, not once per letter. The loop counts only slices that
        // returned false, so the last one adds 1.
        EXPECT_EQ(notifications, slices + 1);
        EXPECT_EQ(sliced.Console.PlainDisplay, slow.Console.PlainDisplay);
        EXPECT_EQ(sliced.Console.CipherDisplay, slow.Console.CipherDisplay);
        EXPECT_EQ(sliced.Console.PlainRaw, slow.Console.PlainRaw);
        EXPECT_EQ(sliced.Console.CipherRaw, slow.Console.CipherRaw);
        EXPECT_EQ(sliced.Console.PlainScroll, slow.Console.PlainScroll);
        EXPECT_EQ(testing_support::Positions(sliced.Machine),
                  testing_support::Positions(slow.Machine));
        EXPECT_EQ(sliced.Console.Playback, PlaybackMode::Slow);
        EXPECT_TRUE(sliced.Console.LoadedText.empty());
        EXPECT_EQ(sliced.Console.LastKeyPath, slow.Console.LastKeyPath);
    }
}

TEST(Playback, FastPlaybackKeepsThePathOfItsLastLetter) {
    // A text of exactly one chunk ends on a slice that plays nothing.
    for (const std::size_t letters : {kFastPlaybackChunk, kFastPlaybackChunk + 7, std::size_t{3}}) {
        std::string text;
        // Three letters give a, f and k, so the key of the last path is 10.
        for (std::size_t n = 0; n < letters; ++n) text += static_cast<char>('a' + (n * 5) % 26);
        ProgramState slow = Loaded(text, false);
        PlaySlowly(slow);
        ProgramState fast = Loaded(text, false);
        while (!PlayFastSlice(fast, std::chrono::nanoseconds(0))) {
        }
        EXPECT_EQ(fast.Console.LastKeyPath, slow.Console.LastKeyPath) << letters;
        EXPECT_EQ(fast.Console.LastKeyPath.Key, text.back() - 'a') << letters;
    }
}

}  // namespace
}  // namespace vexmal
