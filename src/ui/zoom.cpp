/*
 * Settles the zoom of the whole program, from the screen or the command line, and hands it to Qt.
 * The two size functions compare whole-number products, so no rounding decides a borderline case.
 * Parsing and the text functions only return values and leave printing or exiting to the caller;
 * ApplyZoom alone changes something, Qt's scale factor for the whole process. ScaleFactorSetting
 * gives it the number in the form the environment variable would have had.
 */
#include "ui/zoom.h"

#include <QtGui/private/qhighdpiscaling_p.h>

#include <array>

namespace vexmal::ui {

int ChooseZoomPercent(QSize availableScreen, QSize window) {
    int chosen = kZoomSteps.front();
    if (availableScreen.isEmpty() || window.isEmpty()) return chosen;
    // The steps rise, so the last one that fits is the largest. For an 800×600 window on
    // 1920×1080, 125 passes (height 750000 against 864000) and 150 fails (900000), which gives
    // 125.
    for (int percent : kZoomSteps) {
        // Both sides in whole numbers: window × percent ≤ 80 % of the screen × 100.
        const bool fits = window.width() * percent * 10 <= availableScreen.width() * 800 &&
                          window.height() * percent * 10 <= availableScreen.height() * 800;
        if (fits) chosen = percent;
    }
    return chosen;
}

int FittingZoomPercent(QSize availableScreen, QSize window, int asked) {
    if (availableScreen.isEmpty() || window.isEmpty()) return asked;
    // The limit here is the whole screen, not the 80 % of ChooseZoomPercent, since this zoom was
    // asked for.
    const auto fits = [&](int percent) {
        return window.width() * percent <= availableScreen.width() * 100 &&
               window.height() * percent <= availableScreen.height() * 100;
    };
    // Goes down one per cent at a time, not by the steps: 800×600 asked at 200 on 1920×1080 ends
    // at 180, where 600 × 180 equals 1080 × 100. At the minimum it stops even if the window is
    // still too large.
    int percent = asked;
    while (percent > kMinimumZoom && !fits(percent)) --percent;
    return percent;
}

// Each arg fills the lowest numbered marker left, so the two calls must keep this order; a %
// without a digit stays as written.
QString ZoomDoesNotFitMessage(int asked, int taken) {
    return QStringLiteral(
               "vexmal : à %1 %, les fenêtres ne tiennent pas sur l'écran ; elles sont dessinées "
               "à %2 %, le plus grand zoom qui y tient.")
        .arg(asked)
        .arg(taken);
}

namespace {

// Qt's own command-line options (QGuiApplication and QApplication), which Qt takes out of the
// arguments itself; written with one dash or two.
struct QtOption {
    const char* Name;
    // Whether the next argument belongs to the option. A wrong entry would make its value pass for
    // the file to open, or swallow the real file.
    bool TakesValue;
};
constexpr std::array<QtOption, 21> kQtOptions{{
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"session", true},       {"display", true},
    {"name", true},          {"title", true},
    {"visual", true},        {"geometry", true},
    {"style", true},         {"stylesheet", true},
    {"reverse", false},      {"widgetcount", false},
    {"nograb", false},       {"dograb", false},
    {"sync", false},
}};

// Expects an argument that starts with a dash. "-platform" and "--platform=xcb" both reduce to
// "platform". The pointer leads into the constant table, so it stays valid.
const QtOption* QtOptionNamed(const QString& argument) {
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    name = name.section(QLatin1Char('='), 0, 0);
    for (const QtOption& option : kQtOptions) {
        if (name == QLatin1String(option.Name)) return &option;
    }
    return nullptr;
}

}  // namespace

ProgramRequest ParseProgramArguments(const QStringList& arguments) {
    ProgramRequest request;
    // Gives back a copy with the error set and the zoom cleared; the file and the flags read so
    // far remain.
    const auto bad = [&request](const QString& error) {
        request.Error = error;
        request.Percent.reset();
        return request;
    };
    bool optionsEnded = false;
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as a file name, and so does everything after "--", which lets a name
        // begin with a dash.
        const bool option = !optionsEnded && argument.startsWith(QLatin1Char('-')) &&
                            argument != QLatin1String("-");
        if (!option) {
            if (!request.File.isEmpty()) {
                return bad(
                    QStringLiteral("vexmal : un seul fichier à la fois, pas « %1 » et « %2 ».")
                        .arg(request.File, argument));
            }
            request.File = argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // Reading goes on, so a mistake later in the line is still reported.
            request.HelpAsked = true;
            continue;
        }
        if (argument == QLatin1String("--version")) {
            request.VersionAsked = true;
            continue;
        }
        if (const QtOption* qt = QtOptionNamed(argument)) {
            // Steps over a value given separately: in "-style fusion key.vmk", fusion is skipped
            // and key.vmk is the file. With "=" the value is in the same argument. When nothing
            // follows, the index merely passes the end and the loop stops.
            if (qt->TakesValue && !argument.contains(QLatin1Char('='))) ++i;
            continue;
        }
        QString number;
        if (argument == QLatin1String("--zoom")) {
            // Takes the next argument whatever it is, so "--zoom --help" is a bad number and not a
            // request for help. With nothing after it, number stays empty and fails the check
            // below.
            if (i + 1 < arguments.size()) number = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--zoom="))) {
            number = argument.mid(7);
        } else {
            return bad(QStringLiteral("vexmal : option inconnue « %1 ».").arg(argument));
        }
        bool isNumber = false;
        // "150%" and "150" are the same; "12.5" is refused because only whole numbers convert.
        const int percent = number.trimmed().remove(QLatin1Char('%')).toInt(&isNumber);
        if (!isNumber || percent < kMinimumZoom || percent > kMaximumZoom) {
            return bad(QStringLiteral("vexmal : --zoom attend un nombre de %1 à %2 (pour cent), "
                                      "pas « %3 ».")
                           .arg(kMinimumZoom)
                           .arg(kMaximumZoom)
                           .arg(number));
        }
        // A later --zoom replaces an earlier one.
        request.Percent = percent;
    }
    return request;
}

// The limits come from the constants, but the five steps and the 80 % are written out in the text
// and must be changed by hand along with kZoomSteps and ChooseZoomPercent.
QString ProgramUsage() {
    return QStringLiteral(
               "Usage : vexmal [--zoom N] [FICHIER]\n"
               "Simulateur Enigma Vexmal.\n\n"
               "  FICHIER    une clé (.vmk, .eni, .ini, .vmm), un rotor (.rot), un réflecteur\n"
               "             (.ref) ou un texte, ouvert comme par le menu « Fichier ».\n"
               "  --zoom N   dessine toutes les fenêtres à N % (de %1 à %2).\n"
               "             Sans cette option, le programme prend le plus grand de 100, 125, "
               "150,\n"
               "             175 et 200 % auquel la fenêtre principale tient dans 80 % de "
               "l'écran.\n"
               "             Un zoom auquel une fenêtre ne tiendrait pas sur l'écran est ramené\n"
               "             au plus grand qui y tient.\n"
               "  --help     affiche ce texte.\n"
               "  --version  affiche la version.\n")
        .arg(kMinimumZoom)
        .arg(kMaximumZoom);
}

QString ProgramVersion(const char* version) {
    return QStringLiteral("vexmal %1\n").arg(QString::fromUtf8(version));
}

// The two factors multiply: 150 on top of 1.25 gives "1.875". Six significant digits are kept,
// with a point as decimal sign in any locale.
QByteArray ScaleFactorSetting(int percent, double alreadySet) {
    const double base = alreadySet > 0 ? alreadySet : 1.0;
    return QByteArray::number(base * percent / 100.0, 'g', 6);
}

void ApplyZoom(int percent) {
    bool set = false;
    // An unset variable and one that is not a number both leave set false, and the zoom then
    // starts from 1. The variable itself is not rewritten, so a second call would replace the
    // first zoom and not multiply it.
    const double alreadySet = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    // The factor Qt would have read from the variable: the same rounding, the same parsing.
    QHighDpiScaling::setGlobalFactor(
        QString::fromLatin1(ScaleFactorSetting(percent, set ? alreadySet : 0)).toDouble());
}

}  // namespace vexmal::ui
