/*
 * Plays a press or release sound for the drawn keys and signals each click while enabled, whether
 * or not it can be heard.
 */
#include "ui/key_sound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace vexmal::ui {

KeySound::KeySound(QObject* parent) : QObject(parent) {}

void KeySound::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_ || loaded_) return;
    // Set before the output check, so outputs are looked for only once; switching off and on again
    // does not repeat the search.
    loaded_ = true;
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    const std::array<const char*, 2> sources{"qrc:/sound/key_press.wav",
                                             "qrc:/sound/key_release.wav"};
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        effects_[i] = new QSoundEffect(this);
        effects_[i]->setSource(QUrl(QString::fromLatin1(sources[i])));
        effects_[i]->setVolume(0.5);
    }
    audible_ = true;
}

void KeySound::Play(Click click) {
    if (!enabled_) return;
    // The effects exist only when audible_ is set; index 0 is the press, as in the sources list.
    if (audible_) effects_[click == Click::Press ? 0 : 1]->play();
    Q_EMIT clicked(click);
}

}  // namespace vexmal::ui
