// The module that plays the key clicks (ui/key_clicks.h).
#include "ui/key_clicks.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <array>

namespace {

// Keeps one effect for each click, with its source set in advance so that Play only has to start
// it. The effects belong to `parent`, not to this object, so the player must not be used once the
// parent is gone.
class SoundEffects final : public vexmal::ui::KeyClicks {
  public:
    explicit SoundEffects(QObject* parent) {
        const std::array<const char*, 2> sources{"qrc:/sound/key_press.wav",
                                                 "qrc:/sound/key_release.wav"};
        for (std::size_t i = 0; i < effects_.size(); ++i) {
            effects_[i] = new QSoundEffect(parent);
            effects_[i]->setSource(QUrl(QString::fromLatin1(sources[i])));
            effects_[i]->setVolume(0.5);
        }
    }

    void Play(int click) override { effects_[click == 0 ? 0 : 1]->play(); }

  private:
    std::array<QSoundEffect*, 2> effects_{};
};

}  // namespace

// C linkage keeps the exported name unmangled; it must match kMakeKeyClicks, by which the program
// looks it up.
extern "C" Q_DECL_EXPORT vexmal::ui::KeyClicks* VexmalMakeKeyClicks(QObject* parent) {
    if (QMediaDevices::audioOutputs().isEmpty()) return nullptr;
    return new SoundEffects(parent);
}
