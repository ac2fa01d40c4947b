#include "ui/key_sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "ui/key_clicks.h"

namespace vexmal::ui {

namespace {

// The player from the module beside the program (the build's folders), else where the package
// puts it; null without one or without an audio output.
KeyClicks* LoadClicks(QObject* parent) {
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& folder : {QStringLiteral("."), QStringLiteral(VEXMAL_KEY_CLICKS_DIR)}) {
        const QString path = program.filePath(folder + "/" + VEXMAL_KEY_CLICKS_MODULE);
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: the player's code stays in use until the program ends.
        QLibrary module(path);
        const auto make = reinterpret_cast<MakeKeyClicks>(module.resolve(kMakeKeyClicks));
        if (make != nullptr) return make(parent);
    }
    return nullptr;
}

}  // namespace

KeySound::KeySound(QObject* parent) : QObject(parent) {}

KeySound::~KeySound() = default;

void KeySound::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_ || loaded_) return;
    loaded_ = true;
    clicks_.reset(LoadClicks(this));
}

void KeySound::Play(Click click) {
    if (!enabled_) return;
    if (clicks_) clicks_->Play(click == Click::Press ? 0 : 1);
    Q_EMIT clicked(click);
}

}  // namespace vexmal::ui
