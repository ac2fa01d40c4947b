/*
 * Shows the path of the current through the machine for each letter played, as text lines or as a
 * JSON array. TraceCommand checks the options, resolves the key, then feeds the text byte by byte
 * through one machine state that lives for the whole run. Each letter is traced first and then
 * enciphered, so the state moves on before the next letter. The two formatters take a finished
 * path and the fourth wheel's window and touch no machine state, which lets them be called on
 * their own.
 */
#include "cli/trace.h"

#include <array>
#include <cstdio>

#include "cli/cipher_text.h"
#include "cli/model_options.h"
#include "components/file_io.h"
#include "core/stepping.h"

namespace vexmal::cli {

const std::string_view kTraceHelp =
    "Utilisation : vexmal-cli trace [options] [TEXTE...]\n"
    "\n"
    "Montre le parcours du courant pour chaque lettre d'un texte court, une ligne par\n"
    "lettre : la touche, les rotors qui avancent (R droit, M milieu, L gauche), les fenêtres\n"
    "après le pas, de gauche à droite, puis la lettre à chaque étape, du clavier à la lampe :\n"
    "  A  steps: R  positions AAB  A>A>A>C>D>F>S>S>E>B>B>B\n"
    "soit clavier, tableau de connexions, roue d'entrée, rotors droit, milieu et gauche,\n"
    "réflecteur, rotors gauche, milieu et droit, tableau, lampe. Sur la M4, la roue fine est\n"
    "une étape avant et une après le réflecteur fin, et sa fenêtre vient en premier. La\n"
    "dernière lettre est celle qu'« encipher » donne pour la même clé et le même texte.\n"
    "\n"
    "Le texte est celui des arguments, sinon celui de l'entrée standard ; les minuscules\n"
    "comptent comme des majuscules, les autres caractères sont sautés.\n"
    "\n"
    "  --format text|json   une ligne par lettre (text, par défaut), ou un tableau JSON\n"
    "                       d'un objet par lettre, avec la cause de chaque pas et, pour\n"
    "                       chaque rotor, sa position, sa bague et les contacts de son\n"
    "                       câblage par où le courant entre et sort\n"
    "  --key FICHIER        clé .vmk, .eni, .ini ou .vmm, comme pour « encipher » ;\n"
    "                       --key - la lit sur l'entrée standard, le texte venant alors\n"
    "                       des arguments\n"
    "  --key-format vmk|eni|ini|vmm\n"
    "                       format de la clé lue sur l'entrée standard (vmk) : ici\n"
    "                       --format choisit la sortie\n"
    "  --model I|M3|M4      modèle de machine (I : l'Enigma I de la fenêtre)\n"
    "  --rotors \"II IV V\"   ordre des rotors ; M4 : la roue fine d'abord, \"Beta II IV I\"\n"
    "  --rings BUL          bagues ; quatre sur la M4\n"
    "  --reflector R        réflecteur : A, B, C ou D (Enigma I), B ou C (M3), B-thin ou\n"
    "                       C-thin (M4)\n"
    "  --ukwd \"AC DK ...\"   câblage du réflecteur D\n"
    "  --plugs \"AV BS CG\"   câbles du tableau de connexions\n"
    "  --positions BLA      positions de départ ; quatre lettres sur la M4\n"
    "  --space-as-x         l'espace se joue comme la lettre X\n";

const std::vector<OptionSpec>& TraceOptionList() {
    static const std::vector<OptionSpec> options =
        WithKeyOptions({{"--format"}, {"--key"}, KeyFormatOption(), {"--space-as-x", false}});
    return options;
}

namespace {

// 65,536 bytes are read at a time. The machine state carries over from one chunk to the next, so
// the size changes only how much output gathers before a write, not the trace itself.
constexpr std::size_t kChunkBytes = 1 << 16;

char SlotLetter(RotorSlot slot) {
    switch (slot) {
        case RotorSlot::Right:
            return 'R';
        case RotorSlot::Middle:
            return 'M';
        case RotorSlot::Left:
            return 'L';
    }
    return '?';
}

const char* SlotWord(RotorSlot slot) {
    switch (slot) {
        case RotorSlot::Right:
            return "right";
        case RotorSlot::Middle:
            return "middle";
        case RotorSlot::Left:
            return "left";
    }
    return "";
}

const char* CauseWord(StepCause cause) {
    switch (cause) {
        case StepCause::None:
            return "none";
        case StepCause::KeyPress:
            return "key";
        case StepCause::RightNotch:
            return "right-notch";
        case StepCause::DoubleStep:
            return "double-step";
        case StepCause::MiddleNotch:
            return "middle-notch";
    }
    return "";
}

// Going in and coming back share one word here, so TraceJsonObject adds a "way" field to tell the
// two passes apart.
const char* PartWord(StageKind kind) {
    switch (kind) {
        case StageKind::Keyboard:
            return "keyboard";
        case StageKind::PlugboardIn:
        case StageKind::PlugboardOut:
            return "plugboard";
        case StageKind::EntryWheel:
            return "entry";
        case StageKind::RotorIn:
        case StageKind::RotorOut:
            return "rotor";
        case StageKind::ThinWheelIn:
        case StageKind::ThinWheelOut:
            return "fourth";
        case StageKind::Reflector:
            return "reflector";
        case StageKind::Lamp:
            return "lamp";
    }
    return "";
}

bool IsWheel(StageKind kind) {
    return kind == StageKind::RotorIn || kind == StageKind::RotorOut ||
           kind == StageKind::ThinWheelIn || kind == StageKind::ThinWheelOut;
}

// Nothing is escaped here, so pass only text without quotes, backslashes or control characters;
// the callers give it letters, window strings and the fixed words above.
std::string Quoted(char letter) {
    return std::string{'"', letter, '"'};
}
std::string Quoted(const char* word) {
    return '"' + std::string(word) + '"';
}

// Slots are indexed through ControlIndex, whose order need not be the reading order, so the loop
// names the slots from left to right itself. With a fourth wheel at B and the others at A, A and
// C, the result is BAAC.
std::string Positions(const SignalPath& path, std::optional<LetterIndex> fourth) {
    std::string windows;
    if (fourth) windows += IndexToChar(*fourth);
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        windows += IndexToChar(path.PositionsAfter[ControlIndex(slot)]);
    }
    return windows;
}

}  // namespace

std::string TraceTextLine(const SignalPath& path, std::optional<LetterIndex> fourthPosition) {
    std::string line(1, IndexToChar(path.Key));
    line += "  steps: ";
    for (RotorSlot slot : kSlotsRightToLeft) {
        // A rotor that stood still has cause None and is left out, so a press that moves the right
        // and middle rotors gives RM.
        if (path.Steps[ControlIndex(slot)] != StepCause::None) line += SlotLetter(slot);
    }
    line += "  positions " + Positions(path, fourthPosition) + "  ";
    for (const SignalStage& stage : path.Stages()) {
        // The first stage is recognised by its address, which relies on Stages() giving a view of
        // the same storage at each call. The separator then stands only between letters.
        if (&stage != path.Stages().data()) line += '>';
        line += IndexToChar(stage.Out);
    }
    return line + '\n';
}

std::string TraceJsonObject(const SignalPath& path, std::optional<LetterIndex> fourthPosition) {
    std::string json = "{\"key\":" + Quoted(IndexToChar(path.Key)) + ",\"steps\":[";
    bool first = true;
    for (RotorSlot slot : kSlotsRightToLeft) {
        const StepCause cause = path.Steps[ControlIndex(slot)];
        if (cause == StepCause::None) continue;
        if (!first) json += ',';
        first = false;
        json +=
            "{\"rotor\":" + Quoted(SlotWord(slot)) + ",\"cause\":" + Quoted(CauseWord(cause)) + '}';
    }
    json += "],\"positions\":" + Quoted(Positions(path, fourthPosition).c_str()) +
            ",\"lamp\":" + Quoted(IndexToChar(path.Lamp())) + ",\"stages\":[";
    for (const SignalStage& stage : path.Stages()) {
        if (&stage != path.Stages().data()) json += ',';
        json += "{\"part\":" + Quoted(PartWord(stage.Kind));
        if (stage.Kind == StageKind::RotorIn || stage.Kind == StageKind::RotorOut) {
            json += ",\"rotor\":" + Quoted(SlotWord(stage.Slot));
        }
        const bool back = stage.Kind == StageKind::RotorOut ||
                          stage.Kind == StageKind::ThinWheelOut ||
                          stage.Kind == StageKind::PlugboardOut;
        // The keyboard, entry wheel, reflector and lamp are passed once, so they get no direction.
        if (stage.Kind == StageKind::PlugboardIn || stage.Kind == StageKind::PlugboardOut ||
            IsWheel(stage.Kind)) {
            json += ",\"way\":" + Quoted(back ? "back" : "in");
        }
        json += ",\"in\":" + Quoted(IndexToChar(stage.In)) +
                ",\"out\":" + Quoted(IndexToChar(stage.Out));
        if (IsWheel(stage.Kind)) {
            json += ",\"position\":" + Quoted(IndexToChar(stage.Position)) +
                    ",\"ring\":" + Quoted(IndexToChar(stage.Ring)) +
                    ",\"wiring_in\":" + Quoted(IndexToChar(stage.WiringIn)) +
                    ",\"wiring_out\":" + Quoted(IndexToChar(stage.WiringOut));
        }
        json += '}';
    }
    return json + "]}";
}

int TraceCommand(const ParsedArguments& arguments, const Streams& streams) {
    const std::string format = arguments.Value("--format").value_or("text");
    if (format != "text" && format != "json") {
        FailUsage("--format attend text ou json : « " + format + " »");
    }
    const bool json = format == "json";
    const std::optional<std::string> keyName = arguments.Value("--key");
    const bool textFromInput = arguments.Positional.empty();
    // Standard input can be read for the key or for the text, not both. An absent --key compares
    // unequal to "-", so this stops only the explicit case.
    if (keyName == "-" && textFromInput) {
        FailUsage("--key - lit la clé sur l'entrée standard : le texte doit venir des arguments");
    }
    CommandKey key = ResolveCommandKey(arguments, keyName, "--key", streams.In);
    MachineState& machine = key.Machine;
    const std::array<std::uint8_t, 256> played = PlayedLetterTable(arguments.Has("--space-as-x"));

    bool first = true;
    std::string out;
    // Shared by both text sources: machine, first and out live outside the lambda, so several
    // calls trace one continuous text.
    const auto traceBytes = [&](std::string_view bytes) {
        for (char c : bytes) {
            // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
            // Each byte of a multi-byte character is looked up on its own.
            const std::uint8_t letter = played[static_cast<unsigned char>(c)];
            if (letter == kSkipped) continue;
            const SignalPath path = TraceKeyPress(machine, static_cast<LetterIndex>(letter));
            // The result is dropped: this call is here to advance machine for the next letter. It
            // must follow TraceKeyPress, which needs the state from before the press; swapped, the
            // path would show one step too many.
            EncipherIndex(machine, static_cast<LetterIndex>(letter));
            const std::optional<LetterIndex> fourth =
                machine.Fourth.Present ? std::optional(machine.Fourth.Wheel.Position)
                                       : std::nullopt;
            if (json) {
                // The opening bracket waits for the first letter, so two letters give "[", two
                // objects with a comma between them, and the closing "]" written at the end.
                out += first ? "[\n" : ",\n";
                out += TraceJsonObject(path, fourth);
            } else {
                out += TraceTextLine(path, fourth);
            }
            first = false;
        }
        Write(streams.Out, out);
        out.clear();
    };
    if (textFromInput) {
        std::string chunk(kChunkBytes, '\0');
        for (;;) {
            const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), streams.In);
            traceBytes(std::string_view(chunk.data(), read));
            // fread returns fewer bytes than asked only at the end of the input or on an error,
            // and ferror below tells which.
            if (read < chunk.size()) break;
        }
        if (std::ferror(streams.In)) {
            FailInput({"- : " + FileReadMessage(FileReadStatus::ReadFailed, 0)});
        }
    } else {
        for (std::size_t n = 0; n < arguments.Positional.size(); ++n) {
            // Arguments are joined by one space, as typed on a command line: AB CD plays ABCD, or
            // ABXCD with --space-as-x.
            traceBytes((n == 0 ? "" : " ") + arguments.Positional[n]);
        }
    }
    // first is still true when no letter was played; the bracket was then never opened, and an
    // empty array is written whole.
    if (json) Write(streams.Out, first ? "[]\n" : "\n]\n");
    return kExitDone;
}

}  // namespace vexmal::cli
