#pragma once

#include <QObject>
#include <memory>

namespace vexmal::ui {

class KeyClicks;

// The click of the drawn keyboard's keys, off until switched on. The sounds are loaded the first
// time it is switched on, and only where the machine has an audio output: elsewhere the clicks
// stay silent and nothing else changes.
class KeySound : public QObject {
    Q_OBJECT
  public:
    enum class Click { Press, Release };

    explicit KeySound(QObject* parent = nullptr);
    ~KeySound() override;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    void Play(Click click);

  Q_SIGNALS:
    // Every click due while the sound is on, heard or not.
    void clicked(vexmal::ui::KeySound::Click click);

  private:
    bool enabled_ = false;
    bool loaded_ = false;
    std::unique_ptr<KeyClicks> clicks_;
};

}  // namespace vexmal::ui
