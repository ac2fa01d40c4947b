#include "console/frm_parcours.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTimeLine>
#include <QTimer>
#include <QVBoxLayout>

#include "components/file_commands.h"
#include "console/playback.h"
#include "core/models.h"
#include "state/program_state.h"
#include "ui/prompter.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr int kFadeMs = 400;
constexpr int kFadeFrameMs = 40;  // ten frames: enough for the eye, little for the processor
constexpr int kStepIntervalMs = 900;
constexpr QSize kDefaultSize(1000, 660);
// Small enough to stand beside the main window at the zoom the program picks; the drawing
// scales with the window.
constexpr QSize kSmallestDrawing(520, 330);
constexpr double kPictureScale = 2;  // PNG pictures carry twice the window's pixels

const char* const kNoPathText =
    "Appuyez sur une touche de la machine : le parcours du courant "
    "s'affiche ici.";

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The key drawn and the key pressed, in the words of the window, so that a picture on a slide
// tells what it shows: "Clé : rotors II IV V, bagues BUL, réflecteur B, câbles AV BS.
// Positions BLA ; touche H, lampe C."
QString PictureCaption(const MachineState& machine, const SignalPath* path) {
    QStringList rotors;
    QString rings;
    QString positions;
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        const int k = ControlIndex(slot);
        rotors << RotorLabel(machine.SlotRotor[k]);
        rings += QChar(static_cast<char16_t>('A' + machine.RingSetting[k]));
        positions += QChar(static_cast<char16_t>('A' + machine.Position(slot)));
    }
    QStringList cables;
    for (int letter = 0; letter < kLetters; ++letter) {
        const int partner = machine.Plugboard[letter];
        if (partner <= letter) continue;
        cables << QString(QChar(static_cast<char16_t>('A' + letter))) +
                      QChar(static_cast<char16_t>('A' + partner));
    }
    const std::string_view name = ReflectorName(machine.ReflectorChoice);
    const QString reflector = machine.ReflectorChoice == ModelReflector::Custom
                                  ? QStringLiteral("perso")
                                  : QString::fromUtf8(name.data(), qsizetype(name.size()));
    QString caption = QStringLiteral("Clé : rotors %1, bagues %2, réflecteur %3, %4. Positions %5")
                          .arg(rotors.join(' '), rings, reflector,
                               cables.isEmpty() ? QStringLiteral("sans câble")
                                                : QStringLiteral("câbles ") + cables.join(' '),
                               positions);
    if (path != nullptr) {
        caption += QStringLiteral(" ; touche %1, lampe %2")
                       .arg(QChar(static_cast<char16_t>('A' + path->Key)))
                       .arg(QChar(static_cast<char16_t>('A' + path->Lamp())));
    }
    return caption + QLatin1Char('.');
}

// The picture files: the drawing with the caption in a band below it.
void PaintPicture(QPainter& painter, const SignalScene& scene, double fade, QSize drawing, int band,
                  const QString& caption) {
    PaintSignalScene(painter, scene, fade);
    const QRect below(0, drawing.height(), drawing.width(), band);
    painter.fillRect(below, Qt::white);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(below.adjusted(12, 0, -12, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
}

// The drawing itself; it paints what its window lays out, keeping the parts that change only
// with the size, the parts chosen and the cables as a picture at the screen's pixel ratio.
class SignalPathView : public QWidget {
  public:
    // The view keeps a reference to its owner, which is also its parent widget, so it must not
    // outlive that window.
    explicit SignalPathView(const frmParcours& owner, QWidget* parent)
        : QWidget(parent), owner_(owner) {
        setObjectName(QStringLiteral("picParcours"));
        setMinimumSize(kSmallestDrawing);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Every pixel is painted: nothing to erase first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    // The scene is rebuilt on each paint, but the costly background is redrawn only when its key
    // changes. The pixel ratio is part of the key, so a move to a screen with another ratio
    // renders it again instead of stretching the old pixmap.
    void paintEvent(QPaintEvent*) override {
        const SignalScene scene = owner_.Scene(size());
        const qreal ratio = devicePixelRatioF();
        const QString key = BackgroundKey(scene) + QStringLiteral("@%1").arg(ratio);
        if (key != backgroundKey_) {
            // Sized in physical pixels: a 1000 by 660 view at ratio 1.5 gets 1500 by 990. Setting
            // the ratio on the pixmap before painting lets the painter keep working in the view's
            // own coordinates.
            background_ = QPixmap(size() * ratio);
            background_.setDevicePixelRatio(ratio);
            QPainter painter(&background_);
            PaintSceneBackground(painter, scene, texts_);
            backgroundKey_ = key;
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, background_);
        PaintSceneForeground(painter, scene, owner_.Fade(), texts_);
    }

  private:
    const frmParcours& owner_;
    LetterTexts texts_;
    QPixmap background_;
    QString backgroundKey_;
};

}  // namespace

DrawnMachine DrawnMachine::Of(const MachineState& machine) {
    DrawnMachine drawn;
    drawn.Rotors = machine.SlotRotor;
    drawn.Rings = machine.RingSetting;
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int k = ControlIndex(slot);
        drawn.Positions[k] = machine.Position(slot);
        drawn.Wirings[k] = machine.Installed[k].Forward;
    }
    drawn.Reflector = machine.ReflectorTable;
    drawn.Plugboard = machine.Plugboard;
    drawn.ReflectorChoice = machine.ReflectorChoice;
    const FourthWheel& fourth = machine.Fourth;
    drawn.Fourth = {static_cast<std::int16_t>(fourth.Present), fourth.WheelNumber, fourth.Ring,
                    static_cast<std::int16_t>(fourth.Wheel.Position)};
    return drawn;
}

frmParcours::frmParcours(ui::AppContext context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("frmParcours"));
    setWindowTitle(QStringLiteral("Parcours du courant"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    view_ = new SignalPathView(*this, this);
    lblEtape_ = new QLabel(this);
    lblEtape_->setObjectName(QStringLiteral("lblEtape"));
    lblEtape_->setWordWrap(true);
    lblEtape_->setMinimumHeight(lblEtape_->fontMetrics().lineSpacing() * 2);
    chkPasAPas_ = new QCheckBox(QStringLiteral("Pas à pas"), this);
    chkPasAPas_->setObjectName(QStringLiteral("chkPasAPas"));
    cmdSuivant_ = new QPushButton(QStringLiteral("Suivant"), this);
    cmdSuivant_->setObjectName(QStringLiteral("cmdSuivant"));
    chkAutomatique_ = new QCheckBox(QStringLiteral("Automatique"), this);
    chkAutomatique_->setObjectName(QStringLiteral("chkAutomatique"));
    cmdImage_ = new QPushButton(QStringLiteral("Enregistrer l'image..."), this);
    cmdImage_->setObjectName(QStringLiteral("cmdImage"));
    auto* cmdFermer = new QPushButton(QStringLiteral("Fermer"), this);
    cmdFermer->setObjectName(QStringLiteral("cmdFermer"));
    for (QPushButton* button : {cmdSuivant_, cmdImage_, cmdFermer}) button->setAutoDefault(false);
    // No control keeps the keyboard: keys typed here go on to the machine (see keyPressEvent).
    for (QWidget* control : std::initializer_list<QWidget*>{
             chkPasAPas_, cmdSuivant_, chkAutomatique_, cmdImage_, cmdFermer}) {
        control->setFocusPolicy(Qt::NoFocus);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkPasAPas_);
    buttons->addWidget(cmdSuivant_);
    buttons->addWidget(chkAutomatique_);
    buttons->addStretch(1);
    buttons->addWidget(cmdImage_);
    buttons->addWidget(cmdFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(lblEtape_);
    layout->addLayout(buttons);

    tmrPasAPas_ = new QTimer(this);
    tmrPasAPas_->setObjectName(QStringLiteral("tmrPasAPas"));
    tmrPasAPas_->setInterval(kStepIntervalMs);
    fadeAnimation_ = new QTimeLine(kFadeMs, this);
    fadeAnimation_->setObjectName(QStringLiteral("tmlFondu"));
    fadeAnimation_->setUpdateInterval(kFadeFrameMs);
    fadeAnimation_->setEasingCurve(QEasingCurve::Linear);

    connect(tmrPasAPas_, &QTimer::timeout, this, &frmParcours::NextStage);
    connect(fadeAnimation_, &QTimeLine::valueChanged, this, [this](qreal value) {
        if (value == fade_) return;
        fade_ = value;
        view_->update();
    });
    connect(cmdSuivant_, &QPushButton::clicked, this, &frmParcours::NextStage);
    connect(chkPasAPas_, &QCheckBox::toggled, this, &frmParcours::StepByStepToggled);
    connect(chkAutomatique_, &QCheckBox::toggled, this, &frmParcours::AutomaticToggled);
    connect(cmdImage_, &QPushButton::clicked, this, &frmParcours::SavePicture);
    connect(cmdFermer, &QPushButton::clicked, this, &QDialog::close);

    // The path of a key pressed before the window opened is not drawn: the machine may have
    // changed since.
    keyPathCount_ = context_.State.Console.KeyPathCount;
    drawn_ = DrawnMachine::Of(context_.State.Machine);
    // Beside the machine, so that its lamps and panes stay in sight, at its own size where the
    // screen has room for it (the program's zoom makes every pixel larger).
    if (parent != nullptr) {
        ui::MoveBeside(*this, *parent, kDefaultSize);
    } else {
        resize(kDefaultSize);
    }
    UpdateControls();
    qApp->installEventFilter(this);
}

frmParcours::~frmParcours() {
    qApp->removeEventFilter(this);
}

// Only watches, and leaves the event to go on to its target. One click can pass here several times
// as Qt offers it to a child and then its parents; refreshQueued_ merges these into a single
// Refresh.
bool frmParcours::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease) && !refreshQueued_) {
        // After the click or key has done its work, whichever window it went to.
        refreshQueued_ = true;
        // The queued call runs once control is back in the event loop, after the event's handlers.
        // With this window as its context object, the call is discarded if the window is deleted
        // first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the work, so that a later release can queue another call.
                refreshQueued_ = false;
                Refresh();
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Escape stays with QDialog, which dismisses the window. Without a parent there is no one to
// forward to, so the dialog handles every key itself.
void frmParcours::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || parentWidget() == nullptr) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Typing with this window in front works the machine, as if its window had the keyboard:
    // a teacher can go on from one key to the next between clicks on "Suivant".
    QCoreApplication::sendEvent(parentWidget(), event);
}

// Releases are forwarded like presses, including that of Escape, so the parent learns when a key
// comes up.
void frmParcours::keyReleaseEvent(QKeyEvent* event) {
    if (parentWidget() == nullptr) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    QCoreApplication::sendEvent(parentWidget(), event);
}

void frmParcours::Refresh() {
    const ProgramState& state = context_.State;
    if (PlaybackRunning(state.Console) && state.Console.Playback == PlaybackMode::Fast) {
        // A fast playback shows only its last letter, once it has ended; until then the
        // drawing is left alone, so that the playback is not slowed by it.
        if (path_) DropPath();
        return;
    }
    const DrawnMachine now = DrawnMachine::Of(state.Machine);
    if (state.Console.KeyPathCount != keyPathCount_) {
        keyPathCount_ = state.Console.KeyPathCount;
        drawn_ = now;
        ShowPath(state.Console.LastKeyPath);
        return;
    }
    if (now == drawn_) return;
    drawn_ = now;
    DropPath();
}

// Keeps its own copy of the path. Stopping the time line does not bring its value back to 0, so
// the fade is reset by hand; otherwise a key pressed in mid-fade would start out pale.
void frmParcours::ShowPath(const SignalPath& path) {
    path_ = path;
    held_ = true;
    fadeAnimation_->stop();
    fade_ = 0;
    ShowStages(chkPasAPas_->isChecked() ? 1 : path.StageCount);
    // Starting a running timer restarts it, so the first stage of a new path gets its full
    // interval.
    if (chkPasAPas_->isChecked() && chkAutomatique_->isChecked()) tmrPasAPas_->start();
}

// The path must be reset before UpdateControls, which reads it to choose the sentence and to
// disable the next-stage button.
void frmParcours::DropPath() {
    path_.reset();
    held_ = false;
    fadeAnimation_->stop();
    tmrPasAPas_->stop();
    fade_ = 0;
    shownStages_ = 0;
    UpdateControls();
    view_->update();
}

// The held flag lets the fade start once per path: a second release, or one after the path was
// dropped, does nothing.
void frmParcours::KeyReleased() {
    if (!path_ || !held_) return;
    held_ = false;
    fadeAnimation_->start();
}

// The clamp lets callers ask for one stage too many: with 9 stages all shown, a request for 10
// stays at 9. Reaching the last stage also stops the timer.
void frmParcours::ShowStages(int count) {
    shownStages_ = path_ ? std::clamp(count, 0, static_cast<int>(path_->StageCount)) : 0;
    if (path_ && shownStages_ == path_->StageCount) tmrPasAPas_->stop();
    UpdateControls();
    view_->update();
}

// Serves both the button and the timer.
void frmParcours::NextStage() {
    if (path_) ShowStages(shownStages_ + 1);
}

// Switching on goes back to the first stage, switching off shows the whole path. ShowStages must
// come before AutomaticToggled, which looks at how many stages are left. The last call covers the
// case without a path, where ShowStages is skipped.
void frmParcours::StepByStepToggled(bool on) {
    tmrPasAPas_->stop();
    if (path_) ShowStages(on ? 1 : path_->StageCount);
    AutomaticToggled(chkAutomatique_->isChecked());
    UpdateControls();
}

// Ticking the box without a path starts nothing; ShowPath reads the box again when the next key
// comes.
void frmParcours::AutomaticToggled(bool on) {
    const bool stagesLeft = path_ && shownStages_ < path_->StageCount;
    if (on && chkPasAPas_->isChecked() && stagesLeft) {
        tmrPasAPas_->start();
    } else {
        tmrPasAPas_->stop();
    }
}

void frmParcours::UpdateControls() {
    const bool stepping = chkPasAPas_->isChecked();
    cmdSuivant_->setEnabled(stepping && path_ && shownStages_ < path_->StageCount);
    chkAutomatique_->setEnabled(stepping);
    if (!path_) {
        lblEtape_->setText(QString::fromUtf8(kNoPathText));
    } else if (stepping) {
        // shownStages_ is a count, while the sentence is chosen by an index from 0: with one stage
        // shown, the index is 0.
        lblEtape_->setText(Utf8(StageSentence(*path_, shownStages_ - 1)));
    } else {
        // Key and lamp are numbered from 0 for A, so 4 is written as E.
        lblEtape_->setText(QStringLiteral("Touche %1, lampe %2. ")
                               .arg(QChar(static_cast<char16_t>('A' + path_->Key)))
                               .arg(QChar(static_cast<char16_t>('A' + path_->Lamp()))) +
                           Utf8(StepSentence(*path_)));
    }
}

// Built from the live machine, not from drawn_, which serves only to detect changes. A null path
// gives the columns alone.
SignalScene frmParcours::Scene(QSizeF size) const {
    return BuildSignalScene(context_.State.Machine, path_ ? &*path_ : nullptr, shownStages_, size,
                            chkPasAPas_->isChecked());
}

QByteArray frmParcours::PictureBytes(bool svg) const {
    const QSize drawing = view_->size();
    const SignalScene scene = Scene(drawing);
    const QString caption = PictureCaption(context_.State.Machine, path_ ? &*path_ : nullptr);
    const int band = 3 * view_->fontMetrics().lineSpacing();
    const QSize size(drawing.width(), drawing.height() + band);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(windowTitle());
        generator.setDescription(caption);
        QPainter painter(&generator);
        PaintPicture(painter, scene, fade_, drawing, band, caption);
    } else {
        QImage image(size * kPictureScale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(kPictureScale);
        {
            QPainter painter(&image);
            PaintPicture(painter, scene, fade_, drawing, band, caption);
        }
        image.save(&buffer, "PNG");
    }
    return buffer.data();
}

void frmParcours::SavePicture() {
    ui::FileDialogRequest request;
    request.Title = "Enregistrer l'image";
    request.Filters = {{"Image vectorielle (*.svg)", "*.svg"}, {"Image PNG (*.png)", "*.png"}};
    request.DefaultExtension = "svg";
    request.InitialDirectory = context_.State.Console.InitialDirectory;
    const std::string path = context_.Prompt.AskSaveFileName(request);
    if (path.empty()) return;
    // The typed name decides the format, not the filter chosen in the dialog. "a.SVG" gives "svg";
    // a name without a dot comes back whole and is refused below.
    const QString suffix = QString::fromStdString(path).section('.', -1).toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("png")) {
        context_.Prompt.ShowMessage("Le nom de l'image doit finir par .svg ou .png.",
                                    ui::MessageIcon::Warning);
        return;
    }
    // Made only after the dialog has returned, so it shows the scene as it is then.
    const QByteArray bytes = PictureBytes(suffix == QLatin1String("svg"));
    WriteChosenFile(context_.Prompt, path, bytes.toStdString());
}

}  // namespace vexmal
