#include "ui/zoom.h"

namespace vexmal::ui {

int ChooseZoomPercent(QSize availableScreen, QSize window) {
    int chosen = kZoomSteps.front();
    if (availableScreen.isEmpty() || window.isEmpty()) return chosen;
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
    const auto fits = [&](int percent) {
        return window.width() * percent <= availableScreen.width() * 100 &&
               window.height() * percent <= availableScreen.height() * 100;
    };
    int percent = asked;
    while (percent > kMinimumZoom && !fits(percent)) --percent;
    return percent;
}

QString ZoomDoesNotFitMessage(int asked, int taken) {
    return QStringLiteral(
               "vexmal : à %1 %, les fenêtres ne tiennent pas sur l'écran ; elles sont dessinées "
               "à %2 %, le plus grand zoom qui y tient.")
        .arg(asked)
        .arg(taken);
}

ZoomRequest ParseZoomArguments(const QStringList& arguments) {
    ZoomRequest request;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            request.HelpAsked = true;
            continue;
        }
        QString number;
        if (argument == QLatin1String("--zoom")) {
            if (i + 1 < arguments.size()) number = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--zoom="))) {
            number = argument.mid(7);
        } else {
            continue;
        }
        bool isNumber = false;
        const int percent = number.trimmed().remove(QLatin1Char('%')).toInt(&isNumber);
        if (!isNumber || percent < kMinimumZoom || percent > kMaximumZoom) {
            request.Error = QStringLiteral(
                                "vexmal : --zoom attend un nombre de %1 à %2 (pour cent), "
                                "pas « %3 ».")
                                .arg(kMinimumZoom)
                                .arg(kMaximumZoom)
                                .arg(number);
            request.Percent.reset();
            return request;
        }
        request.Percent = percent;
    }
    return request;
}

QString ProgramUsage() {
    return QStringLiteral(
               "Usage : vexmal [--zoom N]\n"
               "Simulateur Enigma Vexmal.\n\n"
               "  --zoom N   dessine toutes les fenêtres à N % (de %1 à %2).\n"
               "             Sans cette option, le programme prend le plus grand de 100, 125, "
               "150,\n"
               "             175 et 200 % auquel la fenêtre principale tient dans 80 % de "
               "l'écran.\n"
               "  --help     affiche ce texte.\n")
        .arg(kMinimumZoom)
        .arg(kMaximumZoom);
}

QByteArray ScaleFactorSetting(int percent, double alreadySet) {
    const double base = alreadySet > 0 ? alreadySet : 1.0;
    return QByteArray::number(base * percent / 100.0, 'g', 6);
}

}  // namespace vexmal::ui
