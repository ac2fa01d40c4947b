/*
 * Clicks and types in the plugboard window and checks the plugs shown, the pair list, the drawn
 * cables and the machine's plugboard. Two chosen letters make a pair: free letters are connected,
 * the two ends of one cable are disconnected, and other pairs involving a used letter are refused
 * with a message. Places are given in twips and divided by 15 to get pixels. Pictures are grabbed
 * from the window, so a test must show it before looking for a cable.
 */
#include "settings/frm_steckerbrett.h"

#include <QPushButton>
#include <memory>

#include "window_test_support.h"

namespace vexmal {

using testing::Find;

namespace {

// Maps 'A' to 'Z' onto 0 to 25; other characters, lower case included, fall outside that range.
LetterIndex L(char c) {
    return static_cast<LetterIndex>(c - 'A');
}

// Clicks the window where the letter's socket lies, on whatever is shown there.
void ClickSocket(QWidget& window, char letter) {
    // For A, at (345, 335) twips, this gives pixel (23, 22).
    const QPoint at(PlugSocketCentreX(L(letter)) / 15, PlugRowY(L(letter)) / 15);
    QWidget* target = window.childAt(at);
    // childAt returns null where no child covers the point. Once a plug is shown it covers its
    // socket and receives the click itself, so the point is mapped into that widget's coordinates.
    if (target == nullptr) target = &window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
}

// Sends the click to the window itself, for places that are not socket centres.
void ClickTwips(QWidget& window, int x, int y) {
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(x / 15, y / 15));
}

// isVisible is also false while the window is hidden, so this means something only after
// ShowAndWait.
bool PlugShown(const QWidget& window, char letter) {
    return Find<QWidget>(window, QStringLiteral("Stecker(%1)").arg(L(letter)))->isVisible();
}

QString PairList(const QWidget& window) {
    return Find<QLineEdit>(window, "txtVertauschung")->text();
}

// True when a pixel within one of the point (in twips) has the colour: the lines are two
// pixels wide, so the exact rows they take depend on rounding.
bool ColourNear(const QImage& image, int xTwips, int yTwips, QColor colour) {
    const int x = xTwips / 15;
    const int y = yTwips / 15;
    // Searches a block of three by three pixels and wants an exact colour match. The point must
    // lie at least one pixel inside the image.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixelColor(x + dx, y + dy) == colour) return true;
        }
    }
    return false;
}

QImage Picture(QWidget& window) {
    return window.grab().toImage();
}

// These names count from 1 while slots count from 0: kColour1 belongs to slot 0, kColour3 to slot
// 2.
const QColor kColour1(0, 0, 128);
const QColor kColour3(0, 128, 128);

}  // namespace

class FrmSteckerbrettTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void clickingTwoSocketsConnectsAndDrawsThem() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Sélectionner les paires de lettres"));
        QCOMPARE(window.size(), QSize(398, 159));
        // 610 is halfway between A at 345 and B at 875. Finding no colour there now gives the
        // later check its value.
        QVERIFY(!ColourNear(Picture(window), 610, 335, kColour1));

        ClickSocket(window, 'A');
        QVERIFY(PlugShown(window, 'A'));
        QCOMPARE(f.State.Machine.Plugboard[0], LetterIndex{0});  // nothing before the pair
        ClickSocket(window, 'B');
        const MachineState& machine = f.State.Machine;
        QCOMPARE(machine.Plugboard[0], LetterIndex{1});
        QCOMPARE(machine.Plugboard[1], LetterIndex{0});
        // The two letters are followed by the end points in twips, (345, 335) for A and (875, 335)
        // for B.
        QVERIFY(machine.PlugPairs[0] == (PlugPair{0, 1, 345, 335, 875, 335}));
        QVERIFY(PlugShown(window, 'A') && PlugShown(window, 'B') && !PlugShown(window, 'C'));
        QCOMPARE(PairList(window), QString("(A,B) "));
        // Halfway between the sockets, where no plug covers the line.
        QVERIFY(ColourNear(Picture(window), 610, 335, kColour1));
    }

    void aSecondSlotIsDrawnLowerInItsOwnColour() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        // Six clicks make three cables, so K and Z land in slot 2. That moves their line down by
        // 60 twips, from 860 to 920 at K and from 1405 to 1465 at Z.
        for (char c : {'A', 'B', 'C', 'D', 'K', 'Z'}) ClickSocket(window, c);
        QCOMPARE(PairList(window), QString("(A,B) (C,D) (K,Z) "));
        // From (625, 920) to (5475, 1465): look at its middle.
        const QImage image = Picture(window);
        QVERIFY(ColourNear(image, (625 + 5475) / 2, (920 + 1465) / 2, kColour3));
        testing::SaveShot(window, "frmSteckerbrett");
    }

    void theSameSocketTwiceConnectsNothing() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        ClickSocket(window, 'A');
        QVERIFY(PlugShown(window, 'A'));
        ClickSocket(window, 'A');  // lands on the plug that now covers the socket
        QVERIFY(!PlugShown(window, 'A'));
        // A letter without a cable maps to itself, so 0 at index 0 means that A is free.
        QCOMPARE(f.State.Machine.Plugboard[0], LetterIndex{0});
        QCOMPARE(PairList(window), QString(""));
        // Taking back a first choice is no error and brings no message, unlike choosing a
        // connected letter twice.
        QVERIFY(f.Prompt.Log.empty());
    }

    void connectingBothEndsAgainRemovesTheCable() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        ClickSocket(window, 'A');
        ClickSocket(window, 'B');
        // The ends are chosen in the opposite order, which must make no difference.
        ClickSocket(window, 'B');
        ClickSocket(window, 'A');
        QVERIFY(!PlugShown(window, 'A') && !PlugShown(window, 'B'));
        QCOMPARE(f.State.Machine.Plugboard[0], LetterIndex{0});
        // A LetterA of -1 marks the slot as free.
        QCOMPARE(f.State.Machine.PlugPairs[0].LetterA, std::int16_t{-1});
        QCOMPARE(PairList(window), QString(""));
        QVERIFY(!ColourNear(Picture(window), 610, 335, kColour1));
    }

    // Each string lists the sockets clicked after A and B have been connected. It covers the used
    // letter as first choice, as second choice and as both.
    void aPlugAlreadyInUseIsRefused_data() {
        QTest::addColumn<QString>("sockets");
        QTest::newRow("A then C") << "AC";
        QTest::newRow("C then A") << "CA";
        QTest::newRow("A twice") << "AA";
    }
    void aPlugAlreadyInUseIsRefused() {
        QFETCH(QString, sockets);
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        ClickSocket(window, 'A');
        ClickSocket(window, 'B');
        // Taken after the A and B cable is in place, so the refusal must keep that cable and not
        // just add none.
        const MachineState before = f.State.Machine;
        for (QChar c : sockets) ClickSocket(window, static_cast<char>(c.unicode()));
        QCOMPARE(f.Prompt.Texts(), std::vector<std::string>{"Permutation cyclique \rincorrecte"});
        QVERIFY(f.State.Machine.Plugboard == before.Plugboard);
        QVERIFY(f.State.Machine.PlugPairs == before.PlugPairs);
        // C loses the plug it got when chosen, while A keeps its own because its cable is still
        // there.
        QVERIFY(!PlugShown(window, 'C'));
        QVERIFY(PlugShown(window, 'A'));
        // The choice was cleared: the next two sockets make a fresh pair.
        ClickSocket(window, 'E');
        ClickSocket(window, 'F');
        QCOMPARE(PairList(window), QString("(A,B) (E,F) "));
    }

    void aFullBoardRefusesAnyOtherPair() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        // Neighbouring letters are paired, A with B up to Y with Z, which uses all 26 letters in
        // 13 cables.
        for (char c = 'A'; c <= 'Z'; ++c) ClickSocket(window, c);
        QCOMPARE(PairList(window).count('('), 13);
        ClickSocket(window, 'A');
        ClickSocket(window, 'C');
        QCOMPARE(f.Prompt.Texts().size(), std::size_t{1});
        QVERIFY(PlugboardIsConsistent(f.State.Machine));
    }

    void typedLettersChooseSockets() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        QPushButton* ok = Find<QPushButton>(window, "Befehl1");
        ok->setFocus();
        // Keys reach the window before the focused control; digits and signs are dropped.
        QTest::keyClicks(ok, "1.q ;w");
        QCOMPARE(f.State.Machine.Plugboard[L('Q')], L('W'));
        QCOMPARE(PairList(window), QString("(Q,W) "));
        QVERIFY(window.isVisible());
        // Letters typed into the pair list go to the board as well and make a new pair.
        QTest::keyClicks(Find<QLineEdit>(window, "txtVertauschung"), "ez");
        QCOMPARE(PairList(window), QString("(Q,W) (E,Z) "));
    }

    void clicksBesideTheSocketsDoNothing() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        ClickTwips(window, 345, 750);   // between the first and the second row
        ClickTwips(window, 600, 335);   // between A and B
        ClickTwips(window, 345, 2000);  // below the rows
        // C and D reveal any letter chosen by mistake: a leftover first choice would have been
        // paired with C.
        ClickSocket(window, 'C');
        ClickSocket(window, 'D');
        QCOMPARE(PairList(window), QString("(C,D) "));
    }

    void aFreedSlotIsTakenFirst() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        testing::ShowAndWait(window);
        // The second A and B remove the cable in slot 0, and G and H then take that slot. The list
        // follows slot order, so the newest pair comes first.
        for (char c : {'A', 'B', 'C', 'D', 'E', 'F', 'A', 'B', 'G', 'H'}) ClickSocket(window, c);
        QCOMPARE(PairList(window), QString("(G,H) (C,D) (E,F) "));
        QCOMPARE(f.State.Machine.PlugPairs[0].LetterA, L('G'));
        // Slot 0 draws in colour 1, between G and H.
        QVERIFY(ColourNear(Picture(window), (3750 + 4350) / 2, 335, kColour1));
    }

    void showsCablesRecordedBehindItsBack() {
        testing::WindowFixture f;
        frmSteckerbrett window(f.Context);
        // The cable is recorded after the window was built, so what the constructor read can't be
        // enough; the plugs and the list must be brought up to date by the time it is shown.
        RecordCable(f.State.Machine, L('K'), L('Z'));
        testing::ShowAndWait(window);
        QVERIFY(PlugShown(window, 'K') && PlugShown(window, 'Z'));
        QCOMPARE(PairList(window), QString("(K,Z) "));
        window.repaint();
        // This cable sits in slot 0 and is drawn without an offset, at 860 and 1405, where the
        // same pair in slot 2 lies 60 twips lower.
        QVERIFY(ColourNear(Picture(window), (625 + 5475) / 2, (860 + 1405) / 2, kColour1));
    }

    void enterAndEscapeClose_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int{Qt::Key_Return};
        QTest::newRow("escape") << int{Qt::Key_Escape};
    }
    void enterAndEscapeClose() {
        QFETCH(int, key);
        testing::WindowFixture f;
        // Closing deletes the window, hence the heap and the QPointer that turns null.
        QPointer<frmSteckerbrett> window = new frmSteckerbrett(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        QCOMPARE(Find<QPushButton>(*window, "Befehl1")->text(), QString("&OK"));
        // Leaves one letter chosen, so that closing happens with a pair half made.
        ClickSocket(*window, 'A');
        QTest::keyClick(Find<QPushButton>(*window, "Befehl1"), static_cast<Qt::Key>(key));
        testing::FlushDeletes();
        QVERIFY(window.isNull());
        QCOMPARE(f.MainWindowShown, 1);
        QCOMPARE(f.State.Machine.Plugboard[0], LetterIndex{0});  // a half pair is dropped
    }
};

// Hands the test object to the caller, who owns it from then on.
std::unique_ptr<QObject> MakeFrmSteckerbrettTest() {
    return std::make_unique<FrmSteckerbrettTest>();
}

}  // namespace vexmal

#include "frm_steckerbrett_test.moc"
