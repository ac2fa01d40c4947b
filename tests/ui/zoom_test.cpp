/*
 * Checks the zoom arithmetic, the reading of the command line and the texts that go with them. The
 * tests share no state: each hands literal sizes or arguments to functions of ui and compares what
 * comes back, without opening a window. Four of them are tables, where a _data slot fills the rows
 * and the slot of the same name runs once per row. Columns are fetched by name, so a name or type
 * changed in one slot must change in the other.
 */
#include "ui/zoom.h"

#include <QtTest>

namespace vexmal {

class ZoomTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The main window with its frame is about 600 x 490 at 100 %.
    void theLargestStepWithinEightyPerCentOfTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("percent");
        // A default QSize is invalid (-1 x -1), so there is nothing to measure against and 100
        // comes back.
        QTest::newRow("unknown screen") << QSize() << 100;
        // 80 % of this screen is 512 x 384, less than the window needs even at 100 %, but the
        // choice does not go lower.
        QTest::newRow("too small for 100") << QSize(640, 480) << 100;
        QTest::newRow("1280x1024, width decides") << QSize(1280, 1024) << 150;
        QTest::newRow("exactly 80% at 125") << QSize(938, 766) << 125;  // 750 = 0.8 × 937.5
        // 0.8 × 937 = 749.6, just under the 750 that 125 % needs, so the choice falls back to 100.
        QTest::newRow("one pixel short of 125") << QSize(937, 766) << 100;
        // 80 % of the height is 840: 150 % needs 735 and fits, 200 % would need 980. The width
        // alone, 1536, would have allowed 200 %.
        QTest::newRow("full HD with a panel, height decides") << QSize(1920, 1050) << 150;
        // The choice stops at 200 although 300 %, at 1800 x 1470, would still lie within 80 % of
        // this screen, 3072 x 1688.
        QTest::newRow("4K without desktop scaling") << QSize(3840, 2110) << 200;
        QTest::newRow("wide but low") << QSize(5000, 700) << 100;
    }
    void theLargestStepWithinEightyPerCentOfTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(int, percent);
        QCOMPARE(ui::ChooseZoomPercent(screen, QSize(600, 490)), percent);
    }

    // A zoom asked for on the command line is kept where the largest window fits whole, and
    // lowered to the largest that fits where it does not.
    void aZoomAskedForIsLoweredToWhatFits_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("taken");
        QTest::newRow("fits") << QSize(1920, 1050) << 150 << 150;
        QTest::newRow("400 on full HD") << QSize(1920, 1050) << 400 << 168;  // 625 × 1.68 ≤ 1050
        QTest::newRow("exactly the height") << QSize(1920, 1050) << 168 << 168;
        // 2110 / 625 = 3.376 is cut down to 337, since 338 % would need 2112.5 pixels of height.
        QTest::newRow("4K") << QSize(3840, 2110) << 400 << 337;
        // 100 is the floor here too, even though a height of 625 does not fit in 480.
        QTest::newRow("not even 100") << QSize(640, 480) << 200 << 100;
        // Without a screen size to compare with, the request stands as asked, where
        // ChooseZoomPercent falls back to 100.
        QTest::newRow("unknown screen") << QSize() << 400 << 400;
    }
    void aZoomAskedForIsLoweredToWhatFits() {
        QFETCH(QSize, screen);
        QFETCH(int, asked);
        QFETCH(int, taken);
        // The whole screen counts here, not 80 % of it, and the result may be any whole per cent,
        // such as 337, rather than a step.
        QCOMPARE(ui::FittingZoomPercent(screen, QSize(612, 625), asked), taken);
        QCOMPARE(
            ui::ZoomDoesNotFitMessage(400, 168),
            QString::fromUtf8("vexmal : à 400 %, les fenêtres ne tiennent pas sur l'écran ; "
                              "elles sont dessinées à 168 %, le plus grand zoom qui y tient."));
    }

    void theCommandLineSetsTheFactorOrSaysWhatIsWrong_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("percent");  // 0: none asked
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("help");
        QTest::newRow("nothing") << QStringList{"vexmal"} << 0 << false << false;
        QTest::newRow("separate") << QStringList{"vexmal", "--zoom", "175"} << 175 << false
                                  << false;
        QTest::newRow("joined") << QStringList{"vexmal", "--zoom=125"} << 125 << false << false;
        QTest::newRow("with a per cent sign")
            << QStringList{"vexmal", "--zoom", "150%"} << 150 << false << false;
        // The word xcb is the value of -platform. Taken for a file to open, it would fail the
        // check below that File is empty.
        QTest::newRow("Qt's own arguments pass")
            << QStringList{"vexmal", "-platform", "xcb", "--zoom", "200"} << 200 << false << false;
        QTest::newRow("missing number") << QStringList{"vexmal", "--zoom"} << 0 << true << false;
        QTest::newRow("not a number")
            << QStringList{"vexmal", "--zoom", "grand"} << 0 << true << false;
        QTest::newRow("too small") << QStringList{"vexmal", "--zoom=49"} << 0 << true << false;
        // Below 100 % Qt lays the widgets out at the wrong places and clips them.
        QTest::newRow("below 100") << QStringList{"vexmal", "--zoom", "99"} << 0 << true << false;
        QTest::newRow("100 itself")
            << QStringList{"vexmal", "--zoom", "100"} << 100 << false << false;
        QTest::newRow("too large") << QStringList{"vexmal", "--zoom=401"} << 0 << true << false;
        QTest::newRow("help") << QStringList{"vexmal", "--help"} << 0 << false << true;
        QTest::newRow("unknown option")
            << QStringList{"vexmal", "--zom", "150"} << 0 << true << false;
        QTest::newRow("unknown short option") << QStringList{"vexmal", "-z"} << 0 << true << false;
        // -reverse takes no value, so the --zoom after it must still be read as an option.
        QTest::newRow("Qt's options with two dashes and joined values")
            << QStringList{"vexmal", "--style=Fusion", "-reverse", "--zoom", "125"} << 125 << false
            << false;
    }
    void theCommandLineSetsTheFactorOrSaysWhatIsWrong() {
        QFETCH(QStringList, arguments);
        QFETCH(int, percent);
        QFETCH(bool, error);
        QFETCH(bool, help);
        const ui::ProgramRequest request = ui::ParseProgramArguments(arguments);
        // Percent is optional. 0 can stand for an absent one in the table because it lies below
        // the smallest accepted zoom, 100; rows with an error expect it absent as well.
        QCOMPARE(request.Percent.value_or(0), percent);
        QCOMPARE(!request.Error.isEmpty(), error);
        if (error) {
            // The list's contains compares whole arguments, so --zom does not count as --zoom. The
            // joined form is looked for only in the last argument: a new row with a faulty --zoom=
            // has to put it there, or the text for an unknown option is expected instead.
            const bool zoomOption =
                arguments.contains("--zoom") || arguments.last().startsWith("--zoom=");
            QVERIFY(request.Error.contains(zoomOption ? "--zoom" : "option inconnue"));
        }
        QCOMPARE(request.HelpAsked, help);
        QVERIFY(request.File.isEmpty());
    }

    // One file to open, after the options or among them; "--" ends the options.
    void aFileToOpen_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("version");
        QTest::newRow("a key") << QStringList{"vexmal", "jour.vmk"} << "jour.vmk" << false << false;
        // 125 belongs to --zoom and Fusion to -style, which leaves texte.txt as the one file.
        QTest::newRow("among options")
            << QStringList{"vexmal", "--zoom", "125", "texte.txt", "-style", "Fusion"}
            << "texte.txt" << false << false;
        QTest::newRow("a name like an option")
            << QStringList{"vexmal", "--", "--zoom"} << "--zoom" << false << false;
        QTest::newRow("two files")
            << QStringList{"vexmal", "a.vmk", "b.vmk"} << "" << true << false;
        QTest::newRow("version") << QStringList{"vexmal", "--version"} << "" << false << true;
    }
    void aFileToOpen() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(bool, error);
        QFETCH(bool, version);
        const ui::ProgramRequest request = ui::ParseProgramArguments(arguments);
        QCOMPARE(!request.Error.isEmpty(), error);
        // After an error File is left unchecked, so the empty name in the row with two files is
        // only a filler.
        if (!error) QCOMPARE(request.File, file);
        QCOMPARE(request.VersionAsked, version);
    }

    void theFactorMultipliesOneAlreadySet() {
        // 0 means that no factor was set before, so 150 % gives 1.5 by itself. With 2 already set,
        // 125 % gives 1.25 × 2 = 2.5.
        QCOMPARE(ui::ScaleFactorSetting(150, 0), QByteArray("1.5"));
        QCOMPARE(ui::ScaleFactorSetting(125, 2), QByteArray("2.5"));
        QVERIFY(ui::ProgramUsage().contains("--zoom N"));
        QVERIFY(ui::ProgramUsage().contains("--version"));
        // The text brings its own line break.
        QCOMPARE(ui::ProgramVersion("0.1.0"), QString("vexmal 0.1.0\n"));
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::ZoomTest)
#include "zoom_test.moc"
