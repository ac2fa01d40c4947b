#include "analysis/frm_cryptanalyse.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <thread>

#include "analysis/naval_known_parts.h"
#include "components/file_io.h"
#include "settings/model_choice.h"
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
// The texts, the known parts and the list on the left; how the search runs beside them.
constexpr int kTextColumnWidth = 8100;
constexpr int kControlColumnX = kMargin + kTextColumnWidth + kMargin;
constexpr int kControlColumnWidth = kWidthTwips - kMargin - kControlColumnX;
// The estimate waits for the controls to rest that long, then runs the search for a second.
constexpr int kPlanDelayMs = 600;
constexpr double kMeasureSeconds = 1.0;
enum Column { kRankColumn, kScoreColumn, kLevelColumn, kOpeningColumn, kKeyColumn, kColumns };

QLabel* Caption(QWidget& window, const char* name, const char* text, int x, int y, int w) {
    return ui::Place(new QLabel(QString::fromUtf8(text), &window), name, x, y, w, kRowHeight);
}

QFont ListFont(bool fixedPitch) {
    QFont font = fixedPitch ? QFont("Courier New") : QFont();
    if (fixedPitch) font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(ui::Px(180));
    return font;
}

// The best keys, one a row: rank, score, level, the text's first letters, the key line. Each
// column is as wide as its heading or its widest value, the letters whole; the key line runs
// on to the right.
QTableWidget* MakeCandidateList(QWidget& window, int x, int y, int w, int h) {
    auto* list = ui::Place(new QTableWidget(0, kColumns, &window), "grdCandidats", x, y, w, h);
    list->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Score"),
                                     QStringLiteral("Niveau"), QStringLiteral("Début du texte"),
                                     QStringLiteral("Clé")});
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    list->setFont(ListFont(false));
    const QFontMetrics figures(ListFont(false));
    const QFontMetrics letters(ListFont(true));
    const int padding = figures.averageCharWidth() * 3 / 2;
    list->verticalHeader()->setDefaultSectionSize(figures.height() + padding / 2);
    const auto fit = [&](int column, const QString& widest) {
        const QString heading = list->horizontalHeaderItem(column)->text();
        list->setColumnWidth(column, std::max(figures.horizontalAdvance(heading),
                                              figures.horizontalAdvance(widest)) +
                                         padding);
    };
    fit(kRankColumn, QStringLiteral("20"));
    fit(kScoreColumn, QStringLiteral("000000"));
    fit(kLevelColumn, QStringLiteral("00,00"));
    list->setColumnWidth(
        kOpeningColumn,
        letters.horizontalAdvance(QString(analysis::kCandidateOpeningLetters, QLatin1Char('M'))) +
            padding);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

QString Counted(std::uint64_t count, const char* one, const char* many) {
    return QLocale(QLocale::French).toString(static_cast<qulonglong>(count)) + QLatin1Char(' ') +
           QString::fromUtf8(count > 1 ? many : one);
}

// The known parts' fields as each model's operator writes them, and what the search breaks.
struct ModelHints {
    const char* Rotors;
    const char* Rings;
    const char* Machine;
};

ModelHints HintsOf(MachineModel model) {
    switch (model) {
        case MachineModel::M3:
            return {"Ordre des rotors s'il est connu, de gauche à droite : III VI VIII",
                    "Bagues si elles sont connues, de gauche à droite : AHM",
                    "La cryptanalyse casse les messages de la M3 : rotors I à VIII, réflecteur B "
                    "ou C."};
        case MachineModel::M4:
            return {
                "Rotors s'ils sont connus, de gauche à droite, la roue fine d'abord : Beta "
                "II IV I ; ou l'ordre seul : II IV I",
                "Bagues si elles sont connues, de gauche à droite, la roue fine d'abord : "
                "AAAV",
                "La cryptanalyse casse les messages de la M4 : roue fine Beta ou Gamma, "
                "rotors I à VIII, réflecteur B ou C mince."};
        case MachineModel::EnigmaI:
            break;
    }
    return {"Ordre des rotors s'il est connu, de gauche à droite : II IV V",
            "Bagues si elles sont connues, de gauche à droite : BUL",
            "La cryptanalyse casse les messages de l'Enigma I : rotors I à V, réflecteur B ou C."};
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
    const int inner = kTextColumnWidth;

    Caption(*this, "lblChiffre",
            "Texte chiffré (collez-le, ou prenez-le du panneau ou d'un fichier) :", kMargin, 120,
            inner);
    cipher_ = ui::Place(new QPlainTextEdit(this), "txtChiffre", kMargin, 480, inner, 1320);
    fromPane_ = ui::Place(new QPushButton(QStringLiteral("Du panneau chiffré"), this), "cmdPanneau",
                          kMargin, 1920, 2400, kButtonHeight);
    fromFile_ = ui::Place(new QPushButton(QStringLiteral("Ouvrir un fichier..."), this),
                          "cmdFichier", kMargin + 2520, 1920, 2400, kButtonHeight);
    connect(fromPane_, &QPushButton::clicked, this, &frmCryptanalyse::TakeCipherPane);
    connect(fromFile_, &QPushButton::clicked, this, &frmCryptanalyse::OpenCipherFile);
    // A result belongs to the text it was found in.
    connect(cipher_, &QPlainTextEdit::textChanged, this, &frmCryptanalyse::ClearResult);

    Caption(*this, "lblCrib", "Mot probable (facultatif) :", kMargin, 2460, 2400);
    crib_ = ui::Place(new QLineEdit(this), "txtCrib", kMargin + 2400, 2460, 3200, kRowHeight);
    Caption(*this, "lblCribAt", "Place :", kMargin + 5750, 2460, 700);
    cribAt_ = ui::Place(new QSpinBox(this), "spnCribAt", kMargin + 6450, 2460, 1600, kRowHeight);
    cribAt_->setRange(-1, 1'000'000);
    cribAt_->setValue(-1);
    cribAt_->setSpecialValueText(QStringLiteral("partout"));
    cribAt_->setToolTip(QStringLiteral("Lettres du texte avant le mot probable"));

    Caption(*this, "lblRotors", "Rotors :", kMargin, 2880, 900);
    // Wide enough for the M4's four wheels.
    rotors_ = ui::Place(new QLineEdit(this), "txtRotors", kMargin + 900, 2880, 2100, kRowHeight);
    rotors_->setPlaceholderText(QStringLiteral("inconnus"));
    Caption(*this, "lblReflecteur", "Réflecteur :", kMargin + 3200, 2880, 1100);
    reflector_ =
        ui::Place(new QComboBox(this), "cboReflecteur", kMargin + 4300, 2880, 1300, kRowHeight);
    Caption(*this, "lblBagues", "Bagues :", kMargin + 5800, 2880, 900);
    rings_ = ui::Place(new QLineEdit(this), "txtBagues", kMargin + 6700, 2880, 1200, kRowHeight);
    rings_->setPlaceholderText(QStringLiteral("inconnues"));

    Caption(*this, "lblCandidats", "", kMargin, 3330, inner)
        ->setText(QStringLiteral("Les %1 meilleures clés (cliquez sur une ligne pour la choisir) :")
                      .arg(analysis::kListedCandidates));
    list_ = MakeCandidateList(*this, kMargin, 3660, inner, 2580);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &frmCryptanalyse::PickCandidate);
    connect(list_, &QTableWidget::cellDoubleClicked, this, &frmCryptanalyse::InstallChosen);

    chosenCaption_ = Caption(*this, "lblMeilleure", "", kMargin, 6330, inner);
    bestKey_ = ui::Place(new KeyLineView(this), "lblCle", kMargin, 6660, inner, 2 * kRowHeight);
    bestText_ = ui::Place(new QPlainTextEdit(this), "txtClair", kMargin, 7350, inner, 660);
    bestText_->setReadOnly(true);
    status_ = Caption(*this, "lblEtat", "", kMargin, 8100, inner);

    // The column beside: how the search is run, its size and time, its progress.
    const int x = kControlColumnX, width = kControlColumnWidth;
    Caption(*this, "lblThreads", "Fils de calcul :", x, 120, 1500);
    threads_ = ui::Place(new QSpinBox(this), "spnThreads", x + width - 1200, 120, 1200, kRowHeight);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads_->setRange(1, cores);
    threads_->setValue(cores);
    // The machine the search breaks, at first the main window's.
    Caption(*this, "lblMachine", "Machine :", x, 540, 1000);
    model_ = ui::Place(new QComboBox(this), "cboModele", x, 870, width, kRowHeight);
    for (MachineModel model : kWindowModels) {
        model_->addItem(QString::fromStdString(ModelCaption(model)), static_cast<int>(model));
    }
    model_->setCurrentIndex(model_->findData(static_cast<int>(context_.State.Machine.Model)));
    ShowModelChoices();
    size_ = ui::Place(new QLabel(this), "lblTaille", x, 1320, width, 900);
    size_->setToolTip(
        QStringLiteral("Une unité : un ordre des rotors, un réflecteur, une position du rotor de "
                       "gauche et, sans place donnée, une place du mot probable."));
    duration_ = ui::Place(new QLabel(this), "lblDuree", x, 2280, width, 960);
    for (QLabel* label : {size_, duration_}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    start_ = ui::Place(new QPushButton(QStringLiteral("Démarrer"), this), "cmdDemarrer", x, 3300,
                       width, kButtonHeight);
    stop_ = ui::Place(new QPushButton(QStringLiteral("Arrêter"), this), "cmdArreter", x, 3780,
                      width, kButtonHeight);
    connect(start_, &QPushButton::clicked, this, &frmCryptanalyse::StartSearch);
    connect(stop_, &QPushButton::clicked, this, &frmCryptanalyse::StopSearch);
    progress_ = ui::Place(new QProgressBar(this), "prgRecherche", x, 4320, width, kRowHeight);
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%p %"));
    timeLeft_ = Caption(*this, "lblReste", "", x, 4680, width);

    installButton_ = ui::Place(new QPushButton(QStringLiteral("Installer cette clé"), this),
                               "cmdInstaller", x, 7860, width, kButtonHeight);
    connect(installButton_, &QPushButton::clicked, this, &frmCryptanalyse::InstallChosen);
    auto* close = ui::Place(new QPushButton(QStringLiteral("Fermer"), this), "cmdFermer", x, 8340,
                            width, kButtonHeight);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    poll_ = new QTimer(this);
    poll_->setObjectName("tmrProgression");
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &frmCryptanalyse::ShowProgress);

    estimate_ = new QTimer(this);
    estimate_->setObjectName("tmrEstimation");
    estimate_->setSingleShot(true);
    connect(estimate_, &QTimer::timeout, this, &frmCryptanalyse::Estimate);
    connect(cipher_, &QPlainTextEdit::textChanged, this, &frmCryptanalyse::PlanChanged);
    for (QLineEdit* edit : {crib_, rotors_, rings_}) {
        connect(edit, &QLineEdit::textChanged, this, &frmCryptanalyse::PlanChanged);
    }
    for (QSpinBox* spin : {cribAt_, threads_}) {
        connect(spin, &QSpinBox::valueChanged, this, &frmCryptanalyse::PlanChanged);
    }
    connect(reflector_, &QComboBox::currentIndexChanged, this, &frmCryptanalyse::PlanChanged);
    connect(model_, &QComboBox::currentIndexChanged, this, [this] {
        ShowModelChoices();
        PlanChanged();
    });

    ShowChosen();
    TakeCipherPane();
    UpdateButtons();
    ui::CentreOnScreen(*this);
}

frmCryptanalyse::~frmCryptanalyse() {
    if (search_) search_->Stop();
    if (probe_) probe_->Stop();
}

bool frmCryptanalyse::Searching() const {
    return search_ && !search_->Finished();
}

void frmCryptanalyse::ChooseModel(MachineModel model) {
    if (!Searching()) model_->setCurrentIndex(model_->findData(static_cast<int>(model)));
}

MachineModel frmCryptanalyse::ChosenModel() const {
    return static_cast<MachineModel>(model_->currentData().toInt());
}

void frmCryptanalyse::ShowModelChoices() {
    const MachineModel model = ChosenModel();
    const ModelHints hints = HintsOf(model);
    rotors_->setToolTip(QString::fromUtf8(hints.Rotors));
    rings_->setToolTip(QString::fromUtf8(hints.Rings));
    model_->setToolTip(QString::fromUtf8(hints.Machine));
    const QSignalBlocker quiet(reflector_);
    reflector_->clear();
    reflector_->addItem(QStringLiteral("inconnu"));
    for (ModelReflector reflector : analysis::SearchedReflectors(model)) {
        reflector_->addItem(QString::fromStdString(ReflectorShownName(reflector)),
                            static_cast<int>(reflector));
    }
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

std::unique_ptr<analysis::Codebreaker> frmCryptanalyse::PlannedSearch(QString& refusal) const {
    std::vector<std::uint8_t> cipher = analysis::LettersOf(cipher_->toPlainText().toStdString());
    analysis::SearchOptions options;
    options.Crib = analysis::LettersOf(crib_->text().toStdString());
    if (!options.Crib.empty() && cribAt_->value() >= 0) options.CribOffset = cribAt_->value();
    options.Threads = static_cast<unsigned>(threads_->value());
    options.CandidateCount = analysis::kListedCandidates;
    options.Model = ChosenModel();
    if (reflector_->currentIndex() > 0) {
        options.Known.Reflector = static_cast<ModelReflector>(reflector_->currentData().toInt());
    }
    const std::string rotors = rotors_->text().trimmed().toStdString();
    const std::string rings = rings_->text().trimmed().toStdString();
    if (options.Model != MachineModel::EnigmaI) {
        // The core says what the model allows, as the command line does.
        std::optional<std::string> problem;
        if (!rotors.empty()) {
            problem = analysis::ReadNavalRotors(options.Model, rotors, options.Known);
            if (problem) refusal = QStringLiteral("Rotors : ") + QString::fromStdString(*problem);
        }
        if (!problem && !rings.empty()) {
            problem = analysis::ReadNavalRings(options.Model, rings, options.Known);
            if (problem) refusal = QStringLiteral("Bagues : ") + QString::fromStdString(*problem);
        }
        if (problem) return nullptr;
    } else {
        options.Known.Rotors = analysis::RotorOrderFromText(rotors);
        options.Known.Rings = analysis::ThreeLettersFromText(rings);
        const bool unreadable =
            (!rotors.empty() && !options.Known.Rotors) || (!rings.empty() && !options.Known.Rings);
        if (unreadable) {
            refusal = QStringLiteral("Rotors : trois noms I à V ; bagues : trois lettres.");
            return nullptr;
        }
        if (options.Known.Rotors) {
            if (const std::optional<std::int16_t> twice = RotorInTwoSlots(*options.Known.Rotors)) {
                refusal = QStringLiteral("Le rotor %1 est nommé deux fois.")
                              .arg(QString::fromStdString(analysis::RotorName(*twice)));
                return nullptr;
            }
        }
    }
    auto search = std::make_unique<analysis::Codebreaker>(context_.State.Machine.Catalogue,
                                                          std::move(cipher), options);
    if (search->UnitCount() == 0) {
        refusal = options.Crib.empty()
                      ? QStringLiteral("Texte trop court.")
                      : QStringLiteral("Le mot probable ne tient pas à cette place.");
        return nullptr;
    }
    if (search->TooShort()) {
        // No key found on it could be trusted: the best wrong key reads as well.
        refusal = QStringLiteral(
                      "Texte trop court pour cette recherche : %1 lettres, il "
                      "en faut au moins %2.")
                      .arg(search->CipherLength())
                      .arg(search->LettersNeeded());
        return nullptr;
    }
    return search;
}

void frmCryptanalyse::StartSearch() {
    if (Searching()) return;
    ClearResult();
    // A probe would only slow the search; an estimate it cut short is made once it ends.
    planStale_ = estimate_->isActive() || probe_ != nullptr;
    estimate_->stop();
    DropProbe();
    QString refusal;
    search_ = PlannedSearch(refusal);
    if (!search_) {
        status_->setText(refusal);
        if (planStale_) PlanChanged();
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
    if (candidates_.Update(search_->Candidates())) ShowCandidates();
    if (!progress.Running) {
        poll_->stop();
        if (planStale_) PlanChanged();
        if (const std::optional<std::string> failure = search_->FailureMessage()) {
            status_->setText(QStringLiteral("Recherche interrompue."));
            timeLeft_->clear();
            UpdateButtons();
            context_.Prompt.ShowMessage(ui::UnexpectedFailureMessage(failure->c_str()),
                                        ui::MessageIcon::Critical);
            return;
        }
        const std::vector<analysis::Candidate>& listed = candidates_.Rows();
        const bool found = !listed.empty();
        const bool plausible = found && search_->Plausible(listed.front());
        if (stopped_) {
            status_->setText(found ? QStringLiteral("Recherche arrêtée : voici la meilleure clé "
                                                    "jusqu'ici.")
                                   : QStringLiteral("Recherche arrêtée avant le premier essai."));
        } else {
            status_->setText(
                plausible ? QStringLiteral("Clé trouvée.")
                : found   ? QStringLiteral("Pas de clé plausible : le meilleur essai est montré.")
                          : QStringLiteral("Aucune clé essayée."));
        }
        timeLeft_->clear();
    }
    UpdateButtons();
}

// Every row anew: the list is short and changes only when a unit offers better keys.
void frmCryptanalyse::ShowCandidates() {
    const QSignalBlocker quiet(list_);
    const std::vector<analysis::Candidate>& rows = candidates_.Rows();
    const QLocale french(QLocale::French);
    list_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const analysis::Candidate& candidate = rows[n];
        const QString keyLine = QString::fromStdString(analysis::KeyLine(candidate.Key));
        const QString cells[kColumns] = {
            QString::number(n + 1), QString::number(candidate.Score),
            french.toString(candidate.Level, 'f', 2),
            QString::fromStdString(analysis::CandidateOpening(candidate)), keyLine};
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(keyLine);
            if (column < kOpeningColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column >= kOpeningColumn) item->setFont(ListFont(true));
            list_->setItem(static_cast<int>(n), column, item);
        }
    }
    list_->clearSelection();
    if (const std::optional<std::size_t> row = candidates_.ChosenRow()) {
        list_->selectRow(static_cast<int>(*row));
    }
    ShowChosen();
}

void frmCryptanalyse::ShowChosen() {
    chosenCaption_->setText(candidates_.Picked() ? QStringLiteral("Clé choisie dans la liste :")
                                                 : QStringLiteral("Meilleure clé jusqu'ici :"));
    const analysis::Candidate* chosen = candidates_.Chosen();
    if (chosen == nullptr) {
        bestKey_->clear();
        bestText_->clear();
        return;
    }
    bestKey_->ShowKeyLine(analysis::KeyLine(chosen->Key));
    bestText_->setPlainText(QString::fromStdString(chosen->Text.substr(0, kShownLetters)));
}

void frmCryptanalyse::PickCandidate() {
    const QList<QTableWidgetSelectionRange> picked = list_->selectedRanges();
    if (picked.isEmpty()) return;
    candidates_.Choose(static_cast<std::size_t>(picked.front().topRow()));
    ShowChosen();
    UpdateButtons();
}

void frmCryptanalyse::InstallChosen() {
    const analysis::Candidate* chosen = candidates_.Chosen();
    if (chosen != nullptr && install_) install_(chosen->Key);
}

void frmCryptanalyse::ClearResult() {
    if (Searching()) return;
    poll_->stop();
    search_.reset();
    candidates_.Clear();
    list_->setRowCount(0);
    ShowChosen();
    stopped_ = false;
    progress_->setValue(0);
    timeLeft_->clear();
    status_->clear();
    UpdateButtons();
}

void frmCryptanalyse::UpdateButtons() {
    const bool searching = Searching();
    start_->setEnabled(!searching);
    stop_->setEnabled(searching);
    installButton_->setEnabled(candidates_.Chosen() != nullptr);
    // The text stays the one searched until the search ends.
    cipher_->setReadOnly(searching);
    fromPane_->setEnabled(!searching);
    fromFile_->setEnabled(!searching);
    model_->setEnabled(!searching);
}

void frmCryptanalyse::PlanChanged() {
    DropProbe();
    if (Searching()) {
        planStale_ = true;
        return;
    }
    planStale_ = false;
    estimate_->start(kPlanDelayMs);
}

void frmCryptanalyse::Estimate() {
    if (Searching()) return;
    if (!probe_) {
        duration_->clear();
        size_->clear();
        // Nothing to say of a search on no text yet.
        if (cipher_->toPlainText().trimmed().isEmpty()) return;
        QString refusal;
        probe_ = PlannedSearch(refusal);
        if (!probe_) {
            size_->setText(refusal);
            return;
        }
        size_->setText(QStringLiteral("Taille : %1 de recherche, %2 des rotors en tout.")
                           .arg(Counted(probe_->UnitCount(), "unité", "unités"),
                                Counted(probe_->SettingCount(), "réglage", "réglages")));
        duration_->setText(QStringLiteral("Durée prévue : mesure en cours..."));
        probe_->Start();
        estimate_->start(kPollMs);
        return;
    }
    const analysis::Progress progress = probe_->CurrentProgress();
    const std::optional<double> seconds = analysis::ProjectedSeconds(progress, kMeasureSeconds);
    if (!seconds && !progress.Running) {
        // A worker failed (memory, the system) before the measurement was long enough.
        const std::string why = probe_->FailureMessage().value_or(std::string());
        duration_->setText(QStringLiteral("Durée prévue inconnue : la mesure a échoué") +
                           (why.empty() ? QString() : QStringLiteral(" (%1)").arg(why.c_str())) +
                           QLatin1Char('.'));
        DropProbe();
        return;
    }
    if (!seconds) {
        estimate_->start(kPollMs);
        return;
    }
    duration_->setText(
        QStringLiteral("Durée prévue avec %1 : %2, d'après la première seconde de recherche.")
            .arg(Counted(static_cast<std::uint64_t>(threads_->value()), "fil", "fils"),
                 *seconds < 1 ? QStringLiteral("moins d'une seconde")
                              : QStringLiteral("environ %1").arg(Clock(*seconds))));
    DropProbe();
}

void frmCryptanalyse::DropProbe() {
    if (!probe_) return;
    probe_->Stop();
    probe_.reset();
}

}  // namespace vexmal
