#include <QFile>
#include <QLibrary>
#include <QtEndian>
#include <QtTest>
#include <memory>

#include "ui/key_clicks.h"

namespace vexmal {

class KeySoundTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The clicks are short 16-bit mono PCM files that a sound effect plays as they are.
    void theClicksArePlayableWaveFiles_data() {
        QTest::addColumn<QString>("resource");
        QTest::newRow("press") << ":/sound/key_press.wav";
        QTest::newRow("release") << ":/sound/key_release.wav";
    }
    void theClicksArePlayableWaveFiles() {
        QFETCH(QString, resource);
        QFile file(resource);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The header takes 44 bytes when the data chunk directly follows a 16-byte format chunk.
        // Checking the length first keeps the fixed offsets below inside the array.
        QVERIFY(bytes.size() > 44);
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(u16(20), quint16{1});  // PCM
        QCOMPARE(u16(22), quint16{1});  // mono
        QCOMPARE(u32(24), quint32{44100});
        QCOMPARE(u16(34), quint16{16});
        QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
        // A mono 16-bit sample takes two bytes: 4410 bytes are 2205 samples, or 50 ms.
        const quint32 samples = u32(40) / 2;
        // The sound data must reach exactly to the end of the file, with no further chunk behind
        // it.
        QCOMPARE(static_cast<qsizetype>(44 + u32(40)), bytes.size());
        QVERIFY(samples > 441 && samples < 44100 / 10);  // between 10 and 100 ms
    }

    // The module the program loads for the clicks gives its player by the entry's name; a
    // player, where there is an audio output, plays both clicks.
    void theClicksModuleGivesItsPlayer() {
        QLibrary module(QStringLiteral(VEXMAL_KEY_CLICKS_PATH));
        const auto make = reinterpret_cast<ui::MakeKeyClicks>(module.resolve(ui::kMakeKeyClicks));
        QVERIFY2(make != nullptr, qPrintable(module.errorString()));
        QObject owner;
        const std::unique_ptr<ui::KeyClicks> player(make(&owner));
        if (player) {
            player->Play(0);
            player->Play(1);
        }
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::KeySoundTest)
#include "key_sound_test.moc"
