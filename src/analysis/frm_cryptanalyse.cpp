#include "analysis/frm_cryptanalyse.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <thread>

#include "components/file_io.h"
#include "state/program_state.h"
#include "ui/guarded_application.h"
#include "ui/prompter.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {
namespace {

constexpr int kWidthTwips = kCryptanalyseWidthTwips;
constexpr int kHeightTwips = kCryptanalyseHeightTwips;
constexpr int kMargin = 240;
constexpr int kRowHeight = 330;
constexpr int kButtonHeight = 420;
constexpr int kPollMs = 200;
constexpr int kShownLetters = 120;

QLabel* Caption(QWidget& window, const char* name, const char* text, int x, int y, int w) {
    return ui::Place(new QLabel(QString::fromUtf8(text), &window), name, x, y, w, kRowHeight);
}

QString Clock(double seconds) {
    const long total = std::lround(std::max(0.0, seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The key line as the command line takes it. Qt breaks a line after a hyphen and at every
// space; here it may break only between options, so the text shown holds no-break spaces and
// word joiners, and what is copied or selected is the plain line again.
class KeyLineView : public QTextEdit {
  public:
    explicit KeyLineView(QWidget* parent) : QTextEdit(parent) {
        setReadOnly(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(0);
        QPalette colours = palette();
        colours.setColor(QPalette::Base, Qt::transparent);
        setPalette(colours);
    }

    void ShowKeyLine(const std::string& keyLine) {
        QString shown;
        const QString line = QString::fromStdString(keyLine);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool optionFollows = line.mid(i + 1).startsWith(QLatin1String("--"));
            if (line[i] == QLatin1Char(' ')) {
                shown += optionFollows ? QChar(QLatin1Char(' ')) : QChar(QChar::Nbsp);
            } else {
                shown += line[i];
                if (line[i] == QLatin1Char('-')) shown += kWordJoiner;
            }
        }
        setPlainText(shown);
    }

  protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* data = new QMimeData;
        data->setText(Plain(textCursor().selectedText()));
        return data;
    }

  private:
    static constexpr QChar kWordJoiner{0x2060};
    static QString Plain(QString text) {
        return text.remove(kWordJoiner).replace(QChar::Nbsp, QLatin1Char(' '));
    }
};

frmCryptanalyse::frmCryptanalyse(ui::AppContext context, InstallKey install, QWidget* parent)
    : QDialog(parent), context_(context), install_(std::move(install)) {
    setObjectName("frmCryptanalyse");
    ui::MakeFixedDialog(*this, QStringLiteral("Cryptanalyse"), kWidthTwips, kHeightTwips);
    const int inner = kWidthTwips - 2 * kMargin;

    Caption(*this, "lblChiffre",
            "Texte chiffré (collez-le, ou prenez-le du panneau ou d'un fichier) :", kMargin, 120,
            inner);
    cipher_ = ui::Place(new QPlainTextEdit(this), "txtChiffre", kMargin, 480, inner, 1800);
    fromPane_ = ui::Place(new QPushButton(QStringLiteral("Du panneau chiffré"), this), "cmdPanneau",
                          kMargin, 2400, 2400, kButtonHeight);
    fromFile_ = ui::Place(new QPushButton(QStringLiteral("Ouvrir un fichier..."), this),
                          "cmdFichier", kMargin + 2520, 2400, 2400, kButtonHeight);
    connect(fromPane_, &QPushButton::clicked, this, &frmCryptanalyse::TakeCipherPane);
    connect(fromFile_, &QPushButton::clicked, this, &frmCryptanalyse::OpenCipherFile);
    // A result belongs to the text it was found in.
    connect(cipher_, &QPlainTextEdit::textChanged, this, &frmCryptanalyse::ClearResult);

    Caption(*this, "lblCrib", "Mot probable (facultatif) :", kMargin, 3000, 2400);
    crib_ = ui::Place(new QLineEdit(this), "txtCrib", kMargin + 2400, 3000, 3600, kRowHeight);
    Caption(*this, "lblCribAt", "Place :", kMargin + 6150, 3000, 700);
    cribAt_ = ui::Place(new QSpinBox(this), "spnCribAt", kMargin + 6850, 3000, 1600, kRowHeight);
    cribAt_->setRange(-1, 1'000'000);
    cribAt_->setValue(-1);
    cribAt_->setSpecialValueText(QStringLiteral("partout"));
    cribAt_->setToolTip(QStringLiteral("Lettres du texte avant le mot probable"));

    Caption(*this, "lblRotors", "Rotors :", kMargin, 3480, 900);
    rotors_ = ui::Place(new QLineEdit(this), "txtRotors", kMargin + 900, 3480, 1500, kRowHeight);
    rotors_->setPlaceholderText(QStringLiteral("inconnus"));
    rotors_->setToolTip(
        QStringLiteral("Ordre des rotors s'il est connu, de gauche à droite : II IV V"));
    Caption(*this, "lblReflecteur", "Réflecteur :", kMargin + 2600, 3480, 1100);
    reflector_ =
        ui::Place(new QComboBox(this), "cboReflecteur", kMargin + 3700, 3480, 1300, kRowHeight);
    reflector_->addItems({QStringLiteral("inconnu"), QStringLiteral("B"), QStringLiteral("C")});
    Caption(*this, "lblBagues", "Bagues :", kMargin + 5200, 3480, 900);
    rings_ = ui::Place(new QLineEdit(this), "txtBagues", kMargin + 6100, 3480, 1200, kRowHeight);
    rings_->setPlaceholderText(QStringLiteral("inconnues"));
    rings_->setToolTip(QStringLiteral("Bagues si elles sont connues, de gauche à droite : BUL"));

    Caption(*this, "lblThreads", "Fils de calcul :", kMargin, 3960, 2400);
    threads_ = ui::Place(new QSpinBox(this), "spnThreads", kMargin + 2400, 3960, 1200, kRowHeight);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads_->setRange(1, cores);
    threads_->setValue(cores);

    start_ = ui::Place(new QPushButton(QStringLiteral("Démarrer"), this), "cmdDemarrer", kMargin,
                       4500, 2000, kButtonHeight);
    stop_ = ui::Place(new QPushButton(QStringLiteral("Arrêter"), this), "cmdArreter",
                      kMargin + 2120, 4500, 2000, kButtonHeight);
    connect(start_, &QPushButton::clicked, this, &frmCryptanalyse::StartSearch);
    connect(stop_, &QPushButton::clicked, this, &frmCryptanalyse::StopSearch);
    progress_ =
        ui::Place(new QProgressBar(this), "prgRecherche", kMargin, 5100, inner - 2700, kRowHeight);
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%p %"));
    timeLeft_ = Caption(*this, "lblReste", "", kWidthTwips - kMargin - 2550, 5100, 2550);

    Caption(*this, "lblMeilleure", "Meilleure clé jusqu'ici :", kMargin, 5640, inner);
    bestKey_ = ui::Place(new KeyLineView(this), "lblCle", kMargin, 6000, inner, 2 * kRowHeight);
    bestText_ = ui::Place(new QPlainTextEdit(this), "txtClair", kMargin, 6660, inner, 840);
    bestText_->setReadOnly(true);
    status_ = Caption(*this, "lblEtat", "", kMargin, 7560, inner - 3000);
    installButton_ =
        ui::Place(new QPushButton(QStringLiteral("Installer cette clé"), this), "cmdInstaller",
                  kWidthTwips - kMargin - 2700, 7980, 2700, kButtonHeight);
    connect(installButton_, &QPushButton::clicked, this, &frmCryptanalyse::InstallBest);
    auto* close = ui::Place(new QPushButton(QStringLiteral("Fermer"), this), "cmdFermer", kMargin,
                            7980, 2000, kButtonHeight);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    poll_ = new QTimer(this);
    poll_->setObjectName("tmrProgression");
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &frmCryptanalyse::ShowProgress);

    TakeCipherPane();
    UpdateButtons();
    ui::CentreOnScreen(*this);
}

frmCryptanalyse::~frmCryptanalyse() {
    if (search_) search_->Stop();
}

bool frmCryptanalyse::Searching() const {
    return search_ && !search_->Finished();
}

void frmCryptanalyse::TakeCipherPane() {
    cipher_->setPlainText(QString::fromStdString(context_.State.Console.CipherRaw));
}

void frmCryptanalyse::OpenCipherFile() {
    ui::FileDialogRequest request;
    request.Title = "Ouvrir texte chiffré";
    request.Filters = {{"Texte chiffré (*.cyp)", "*.cyp"},
                       {"Texte (*.txt)", "*.txt"},
                       {"Tous les fichiers (*)", "*"}};
    request.InitialDirectory = context_.State.Console.InitialDirectory;
    const std::string path = context_.Prompt.AskOpenFileName(request);
    if (path.empty()) return;
    const FileReadResult read = ReadFileBytes(path, kTextFileSizeLimit);
    if (!read.Ok()) {
        context_.Prompt.ShowMessage(path + " : " + FileReadMessage(read.Status, kTextFileSizeLimit),
                                    ui::MessageIcon::Warning);
        return;
    }
    // Only the letters count: the other bytes may be anything.
    cipher_->setPlainText(
        QString::fromStdString(analysis::TextOf(analysis::LettersOf(read.Bytes))));
}

void frmCryptanalyse::StartSearch() {
    if (Searching()) return;
    ClearResult();
    std::vector<std::uint8_t> cipher = analysis::LettersOf(cipher_->toPlainText().toStdString());
    analysis::SearchOptions options;
    options.Crib = analysis::LettersOf(crib_->text().toStdString());
    if (!options.Crib.empty() && cribAt_->value() >= 0) options.CribOffset = cribAt_->value();
    options.Threads = static_cast<unsigned>(threads_->value());
    options.Known.Rotors = analysis::RotorOrderFromText(rotors_->text().toStdString());
    options.Known.Rings = analysis::ThreeLettersFromText(rings_->text().toStdString());
    if (reflector_->currentIndex() > 0) {
        // The choices after "inconnu" are B and C, as the window's reflectors begin.
        options.Known.Reflector = kWindowReflectors.at(reflector_->currentIndex() - 1);
    }
    const bool unreadable = (!rotors_->text().trimmed().isEmpty() && !options.Known.Rotors) ||
                            (!rings_->text().trimmed().isEmpty() && !options.Known.Rings);
    if (unreadable) {
        status_->setText(QStringLiteral("Rotors : trois noms I à V ; bagues : trois lettres."));
        return;
    }
    if (options.Known.Rotors) {
        if (const std::optional<std::int16_t> twice = RotorInTwoSlots(*options.Known.Rotors)) {
            status_->setText(QStringLiteral("Le rotor %1 est nommé deux fois.")
                                 .arg(QString::fromStdString(analysis::RotorName(*twice))));
            return;
        }
    }
    search_.reset();
    search_ = std::make_unique<analysis::Codebreaker>(context_.State.Machine.Catalogue,
                                                      std::move(cipher), options);
    if (search_->UnitCount() == 0) {
        search_.reset();
        status_->setText(options.Crib.empty()
                             ? QStringLiteral("Texte trop court.")
                             : QStringLiteral("Le mot probable ne tient pas à cette place."));
        return;
    }
    if (search_->TooShort()) {
        // No key found on it could be trusted: the best wrong key reads as well.
        status_->setText(QStringLiteral("Texte trop court pour cette recherche : %1 lettres, il "
                                        "en faut au moins %2.")
                             .arg(search_->CipherLength())
                             .arg(search_->LettersNeeded()));
        search_.reset();
        return;
    }
    status_->setText(QStringLiteral("Recherche en cours..."));
    search_->Start();
    poll_->start();
    UpdateButtons();
}

void frmCryptanalyse::StopSearch() {
    if (!Searching()) return;
    stopped_ = true;
    search_->Stop();
}

void frmCryptanalyse::ShowProgress() {
    if (!search_) return;
    const analysis::Progress progress = search_->CurrentProgress();
    progress_->setValue(static_cast<int>(std::lround(progress.Fraction * 1000)));
    const double left =
        progress.Fraction > 0 ? progress.Seconds * (1 - progress.Fraction) / progress.Fraction : 0;
    timeLeft_->setText(QStringLiteral("Reste %1").arg(Clock(left)));
    if (progress.Best && (!best_ || analysis::Better(*progress.Best, *best_))) {
        best_ = progress.Best;
        bestKey_->ShowKeyLine(analysis::KeyLine(best_->Key));
        bestText_->setPlainText(QString::fromStdString(best_->Text.substr(0, kShownLetters)));
    }
    if (!progress.Running) {
        poll_->stop();
        if (const std::optional<std::string> failure = search_->FailureMessage()) {
            status_->setText(QStringLiteral("Recherche interrompue."));
            timeLeft_->clear();
            UpdateButtons();
            context_.Prompt.ShowMessage(ui::UnexpectedFailureMessage(failure->c_str()),
                                        ui::MessageIcon::Critical);
            return;
        }
        const bool plausible = best_ && search_->Plausible(*best_);
        if (stopped_) {
            status_->setText(best_ ? QStringLiteral("Recherche arrêtée : voici la meilleure clé "
                                                    "jusqu'ici.")
                                   : QStringLiteral("Recherche arrêtée avant le premier essai."));
        } else {
            status_->setText(
                plausible ? QStringLiteral("Clé trouvée.")
                : best_   ? QStringLiteral("Pas de clé plausible : le meilleur essai est montré.")
                          : QStringLiteral("Aucune clé essayée."));
        }
        timeLeft_->clear();
    }
    UpdateButtons();
}

void frmCryptanalyse::InstallBest() {
    if (best_ && install_) install_(best_->Key);
}

void frmCryptanalyse::ClearResult() {
    if (Searching()) return;
    poll_->stop();
    search_.reset();
    best_.reset();
    stopped_ = false;
    bestKey_->clear();
    bestText_->clear();
    progress_->setValue(0);
    timeLeft_->clear();
    status_->clear();
    UpdateButtons();
}

void frmCryptanalyse::UpdateButtons() {
    const bool searching = Searching();
    start_->setEnabled(!searching);
    stop_->setEnabled(searching);
    installButton_->setEnabled(best_.has_value());
    // The text stays the one searched until the search ends.
    cipher_->setReadOnly(searching);
    fromPane_->setEnabled(!searching);
    fromFile_->setEnabled(!searching);
}

}  // namespace vexmal
