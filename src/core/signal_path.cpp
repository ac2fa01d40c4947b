/*
 * Traces one key press through the machine without changing it, then words the result in French.
 * TraceKeyPress decides which rotors move, derives the stepped positions, then follows the current
 * from key to lamp, each stage's output being the next one's input. PathBuilder appends the stages
 * to the SignalPath's fixed array. The sentence functions read only the finished SignalPath and
 * need no machine. The stepping rule is restated here beside SteppedStand in core/stepping.h, and
 * the two must agree or the trace shows another lamp than the encipherment.
 */
#include "core/signal_path.h"

#include "core/stepping.h"

namespace vexmal {

namespace {

using detail::Wrap26;

LetterIndex Index(int value) {
    return static_cast<LetterIndex>(value);
}

class PathBuilder {
  public:
    explicit PathBuilder(SignalPath& path) : path_(path) {}

    int Fixed(StageKind kind, int in, int out) {
        SignalStage& stage = Next(kind);
        stage.In = Index(in);
        stage.Out = Index(out);
        return out;
    }

    // The table holds the ring already; the ring is given to name the wiring's own contacts.
    int Wheel(StageKind kind, RotorSlot slot, const Displacements& table, int position, int ring,
              int in) {
        // The row is picked by position + in, but the displacement found there is added to the
        // fixed contact `in`. With position 3 and in 24 the row is 27 - 26 = 1; a displacement of
        // 5 there gives 29 - 26 = 3.
        const int out = Wrap26(in + table[Wrap26(position + in)]);
        SignalStage& stage = Next(kind);
        stage.Slot = slot;
        stage.In = Index(in);
        stage.Out = Index(out);
        stage.Position = Index(position);
        stage.Ring = Index(ring);
        // Taking the ring off can go below zero, which Wrap26 does not handle: position 0, in 2
        // and ring 5 give -3, which is contact 23.
        stage.WiringIn = WrapLetterIndex(position + in - ring);
        stage.WiringOut = WrapLetterIndex(position + out - ring);
        return out;
    }

  private:
    SignalStage& Next(StageKind kind) {
        // The index is not checked. The longest path, with the fourth wheel, fills all
        // kMaxSignalStages entries, so a further stage needs a larger array.
        SignalStage& stage = path_.StageArray[path_.StageCount++];
        stage = SignalStage{};
        stage.Kind = kind;
        return stage;
    }

    SignalPath& path_;
};

std::string Letter(LetterIndex index) {
    return IndexToLetter(index);
}

std::string PositionsText(const PerSlot<LetterIndex>& positions) {
    std::string text;
    // Read left to right as in the window; the control index runs the other way.
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        text += IndexToChar(positions[ControlIndex(slot)]);
    }
    return text;
}

std::string PlugboardSentence(const SignalStage& stage) {
    if (stage.In == stage.Out) {
        return "Le tableau de connexions laisse passer " + Letter(stage.In) +
               " : aucun câble n'y est branché.";
    }
    return "Le tableau de connexions envoie " + Letter(stage.In) + " sur " + Letter(stage.Out) +
           " par le câble " + Letter(stage.In) + "-" + Letter(stage.Out) + ".";
}

std::string WheelSentence(const std::string& wheel, const SignalStage& stage) {
    return wheel + ", en position " + Letter(stage.Position) + ", envoie " + Letter(stage.In) +
           " sur " + Letter(stage.Out) + ".";
}

}  // namespace

SignalPath TraceKeyPress(const MachineState& machine, LetterIndex key) {
    SignalPath path;
    VEXMAL_ASSERT(key >= 0 && key < kLetters);
    path.Key = key;
    for (RotorSlot slot : kSlotsRightToLeft) {
        path.PositionsBefore[ControlIndex(slot)] = machine.Position(slot);
    }

    // The step, by the rule of StepRotors: the middle rotor's own notch takes it and the left
    // rotor on; otherwise the right rotor's notch takes the middle one on.
    PerSlot<StepCause>& steps = path.Steps;
    steps[ControlIndex(RotorSlot::Right)] = StepCause::KeyPress;
    const KeyTables& tables = machine.Tables();
    const auto atNotch = [&](std::uint32_t notches, RotorSlot slot) {
        return detail::AtNotch(notches, machine.Position(slot));
    };
    // The middle notch is tested first, so with both rotors at a notch the cause is DoubleStep and
    // the middle rotor still moves only once. Both tests read the positions before the step.
    if (atNotch(tables.MiddleNotches, RotorSlot::Middle)) {
        steps[ControlIndex(RotorSlot::Middle)] = StepCause::DoubleStep;
        steps[ControlIndex(RotorSlot::Left)] = StepCause::MiddleNotch;
    } else if (atNotch(tables.RightNotches, RotorSlot::Right)) {
        steps[ControlIndex(RotorSlot::Middle)] = StepCause::RightNotch;
    }
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int k = ControlIndex(slot);
        const bool moves = steps[k] != StepCause::None;
        // At most 1 is added, so a single wrap is enough: 25 + 1 gives 0.
        path.PositionsAfter[k] = Index(Wrap26(path.PositionsBefore[k] + (moves ? 1 : 0)));
    }

    PathBuilder builder(path);
    const auto rotor = [&](StageKind kind, RotorSlot slot, int in) {
        const int k = ControlIndex(slot);
        const RotorWiring& wiring = machine.Installed[k];
        const Displacements& table = kind == StageKind::RotorIn ? wiring.Forward : wiring.Inverse;
        // The current flows after the step, hence PositionsAfter; the machine itself still stands
        // at the old positions.
        return builder.Wheel(kind, slot, table, path.PositionsAfter[k], machine.RingSetting[k], in);
    };
    builder.Fixed(StageKind::Keyboard, key, key);
    int x = builder.Fixed(StageKind::PlugboardIn, key, machine.Plugboard[key]);
    x = builder.Fixed(StageKind::EntryWheel, x, x);
    x = rotor(StageKind::RotorIn, RotorSlot::Right, x);
    x = rotor(StageKind::RotorIn, RotorSlot::Middle, x);
    x = rotor(StageKind::RotorIn, RotorSlot::Left, x);
    const FourthWheel& fourth = machine.Fourth;
    if (fourth.Present) {
        // ReflectorTable holds wheel, thin reflector and wheel back folded together; here each
        // is a stage of its own.
        const RotorWiring& wheel = fourth.Wheel;
        // The slot is only a filler here, since StageSentence names no slot for the thin wheel.
        // Its position comes straight from the wheel because a key press never turns it.
        x = builder.Wheel(StageKind::ThinWheelIn, RotorSlot::Left, wheel.Forward, wheel.Position,
                          fourth.Ring, x);
        // The reflector does not turn, so its table is indexed by the contact alone, with no
        // position added.
        x = builder.Fixed(StageKind::Reflector, x, Wrap26(x + fourth.ThinReflector[x]));
        x = builder.Wheel(StageKind::ThinWheelOut, RotorSlot::Left, wheel.Inverse, wheel.Position,
                          fourth.Ring, x);
    } else {
        x = builder.Fixed(StageKind::Reflector, x, Wrap26(x + machine.ReflectorTable[x]));
    }
    x = rotor(StageKind::RotorOut, RotorSlot::Left, x);
    x = rotor(StageKind::RotorOut, RotorSlot::Middle, x);
    x = rotor(StageKind::RotorOut, RotorSlot::Right, x);
    // The same plugboard table serves both directions, as a cable swaps its two letters.
    x = builder.Fixed(StageKind::PlugboardOut, x, machine.Plugboard[x]);
    builder.Fixed(StageKind::Lamp, x, x);
    return path;
}

std::string_view SlotName(RotorSlot slot) {
    switch (slot) {
        case RotorSlot::Right:
            return "droit";
        case RotorSlot::Middle:
            return "du milieu";
        case RotorSlot::Left:
            return "gauche";
    }
    return {};
}

std::string StepSentence(const SignalPath& path) {
    const auto cause = [&](RotorSlot slot) { return path.Steps[ControlIndex(slot)]; };
    std::string text = "Le rotor droit avance";
    // The middle rotor's cause settles the whole sentence: the left rotor moves only in the
    // DoubleStep case, so it needs no test of its own.
    switch (cause(RotorSlot::Middle)) {
        case StepCause::RightNotch:
            text += ", et le rotor du milieu par l'encoche du rotor droit";
            break;
        case StepCause::DoubleStep:
            text +=
                ", le rotor du milieu par sa propre encoche (double pas), et le rotor gauche "
                "par l'encoche du rotor du milieu";
            break;
        default:
            break;
    }
    return text + " ; positions " + PositionsText(path.PositionsAfter) + ".";
}

std::string StageSentence(const SignalPath& path, int stageIndex) {
    // An index outside the recorded stages gives an empty text. Entries past StageCount hold
    // defaults that would otherwise read as a keyboard stage.
    if (stageIndex < 0 || stageIndex >= path.StageCount) return {};
    const SignalStage& stage = path.StageArray[stageIndex];
    const std::string rotor = "le rotor " + std::string(SlotName(stage.Slot));
    switch (stage.Kind) {
        case StageKind::Keyboard:
            return "Touche " + Letter(stage.In) + " enfoncée. " + StepSentence(path);
        case StageKind::PlugboardIn:
        case StageKind::PlugboardOut:
            return PlugboardSentence(stage);
        case StageKind::EntryWheel:
            return "La roue d'entrée passe " + Letter(stage.Out) + " au rotor droit.";
        case StageKind::RotorIn:
            // Swaps the small l for a capital at the start of the sentence: "le rotor droit"
            // becomes "Le rotor droit".
            return WheelSentence("L" + rotor.substr(1), stage);
        case StageKind::RotorOut:
            return WheelSentence("Au retour, " + rotor, stage);
        case StageKind::ThinWheelIn:
            return WheelSentence("La roue fine", stage);
        case StageKind::ThinWheelOut:
            return WheelSentence("Au retour, la roue fine", stage);
        case StageKind::Reflector: {
            // Both reflectors share one StageKind; the thin one is recognised by the thin wheel
            // stage just before it.
            const bool thin =
                stageIndex > 0 && path.StageArray[stageIndex - 1].Kind == StageKind::ThinWheelIn;
            return std::string(thin ? "Le réflecteur fin" : "Le réflecteur") + " renvoie " +
                   Letter(stage.In) + " sur " + Letter(stage.Out) + ".";
        }
        case StageKind::Lamp:
            return "La lampe " + Letter(stage.Out) + " s'allume.";
    }
    return {};
}

}  // namespace vexmal
