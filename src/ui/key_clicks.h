#pragma once

class QObject;

namespace vexmal::ui {

// What plays the key clicks: Qt Multimedia's sound effects, in a module of its own that the
// program loads the first time the clicks are switched on, so that the sound libraries are not
// loaded at every start (some 7 ms of the start to the splash's first frame).
class KeyClicks {
  public:
    virtual ~KeyClicks() = default;
    virtual void Play(int click) = 0;  // 0 the press, 1 the release
};

// The module's one entry: the player, its sound effects children of `parent`; null where the
// machine has no audio output.
using MakeKeyClicks = KeyClicks* (*)(QObject* parent);
inline constexpr const char* kMakeKeyClicks = "VexmalMakeKeyClicks";

}  // namespace vexmal::ui
