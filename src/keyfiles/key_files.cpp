/*
 * Turns a chosen path and the machine's key into a load or a save, and hands the outcome back as a
 * status with the texts to show. Loading goes from the path's ending to a format, then to the
 * file's bytes, then to the reader that fills the machine. Saving has two stages: a plan settles
 * refusal, target and bytes without touching the disk, then the write step asks about an existing
 * file and writes. Loading changes the machine, while saving takes it as const.
 */
#include "keyfiles/key_files.h"

#include "keyfiles/key_text.h"

namespace vexmal {

namespace {

#ifdef _WIN32
// Both separators count here, so for "C:\keys/a.ini" the folder ends at the slash, the last of
// either kind.
constexpr std::string_view kPathSeparators = "\\/";
#else
constexpr std::string_view kPathSeparators = "/";
#endif

// The chosen file's folder, separator included, followed by `name`.
std::string BesideChosenFile(std::string_view path, std::string_view name) {
    // A path without a separator gives an empty folder, so the target is the bare name, relative
    // to the current directory. With one, "/home/u/k.ini" and "ENIGMA3S.INI" give
    // "/home/u/ENIGMA3S.INI".
    const std::size_t separator = path.find_last_of(kPathSeparators);
    std::string target(separator == std::string_view::npos ? std::string_view{}
                                                           : path.substr(0, separator + 1));
    target += name;
    return target;
}

// One custom part is enough here: slots 1, 6, 3 with a standard reflector give true. This is not
// the opposite of IsAllCustom: that same key fails both tests, so .eni, .ini and .tir all refuse
// it and .vmk remains.
bool UsesCustomComponent(const MachineState& machine) {
    for (std::int16_t rotor : machine.SlotRotor) {
        if (rotor > 5) return true;
    }
    return machine.ReflectorChoice == ModelReflector::Custom;
}

bool IsAllCustom(const MachineState& machine) {
    for (std::int16_t rotor : machine.SlotRotor) {
        if (rotor <= 5) return false;
    }
    return machine.ReflectorChoice == ModelReflector::Custom;
}

// "II", "Perso 1": the rotor as the rotor dialog names it.
std::string RotorLabel(int rotorNumber) {
    // Custom rotors are counted from 1 in the label: kFirstCustomRotor itself gives "Perso 1", the
    // next number "Perso 2".
    if (rotorNumber >= kFirstCustomRotor) {
        return "Perso " + std::to_string(rotorNumber - kFirstCustomRotor + 1);
    }
    return RomanText(rotorNumber);
}

}  // namespace

KeyFileFormat KeyFileFormatOf(std::string_view path) {
    // Must come before the substr: with a shorter name the unsigned size() - 3 would wrap round
    // and substr would throw.
    if (path.size() < 3) return KeyFileFormat::None;
    const std::string_view ending = path.substr(path.size() - 3);
    if (ending == "vmk" || ending == "VMK") return KeyFileFormat::Complete;
    if (ending == "eni" || ending == "ENI") return KeyFileFormat::Eni;
    if (ending == "ini" || ending == "INI") return KeyFileFormat::Ini;
    if (ending == "tir") return KeyFileFormat::Tir;
    return KeyFileFormat::None;
}

bool KeyLoadResult::ErrorExit() const {
    switch (Status) {
        case KeyLoadStatus::FormatError:
        case KeyLoadStatus::IncorrectCustomBlock:
        case KeyLoadStatus::RotorTwice:
        case KeyLoadStatus::NavalM3:
        case KeyLoadStatus::NavalM4:
            return true;
        case KeyLoadStatus::Loaded:
        case KeyLoadStatus::Ignored:
        // A failed read happens before any reader has run, so the machine still holds its previous
        // key and the window has nothing to reset.
        case KeyLoadStatus::CannotRead:
            return false;
    }
    return false;
}

std::vector<std::string> KeyLoadResult::Messages() const {
    switch (Status) {
        case KeyLoadStatus::Loaded:
        case KeyLoadStatus::Ignored:
            return {};
        case KeyLoadStatus::CannotRead:
            return {FileReadMessage(ReadStatus, kKeyFileSizeLimit)};
        case KeyLoadStatus::FormatError:
            return {kKeyFormatErrorMessage};
        case KeyLoadStatus::IncorrectCustomBlock:
            return {std::string(CustomBlockMessage), kKeyFormatErrorMessage};
        case KeyLoadStatus::RotorTwice:
            // The explanation is joined to the first message by a carriage return, so two messages
            // are shown, not three. With RepeatedRotor 2 the text names rotor "II".
            return {std::string(kIncorrectCustomBlockMessage) + "\rLe rotor " +
                        RotorLabel(RepeatedRotor) +
                        " est nommé deux fois : une machine n'a qu'un rotor de chaque sorte.",
                    kKeyFormatErrorMessage};
        case KeyLoadStatus::NavalM3:
            return {kNavalM3Message};
        case KeyLoadStatus::NavalM4:
            return {kNavalM4Message};
    }
    return {};
}

void KeyFileErrorExit(MachineState& machine) {
    ResetToDefaultKey(machine);
    // The custom rotor flags are indexed from 1 to kCustomRotorCount inclusive, not from 0.
    for (int k = 1; k <= kCustomRotorCount; ++k) machine.Catalogue.CustomRotorLoaded[k] = 0;
    machine.Catalogue.CustomReflectorLoaded = 0;
    // Comes last, so that a display reading the machine when notified finds the default key and
    // the cleared flags.
    machine.NotifyPositionsChanged();
}

KeyLoadResult LoadKeyBytes(KeyFileFormat format, std::string_view bytes, MachineState& machine) {
    switch (format) {
        case KeyFileFormat::Complete:
            return LoadCompleteKey(bytes, machine);
        case KeyFileFormat::Eni:
            return LoadEniKey(bytes, machine);
        case KeyFileFormat::Ini:
            return LoadIniKey(bytes, machine);
        case KeyFileFormat::Tir:
        case KeyFileFormat::None:
            return {KeyLoadStatus::Ignored};
    }
    return {KeyLoadStatus::Ignored};
}

KeyLoadResult LoadKeyFromFile(const std::string& path, MachineState& machine) {
    const KeyFileFormat format = KeyFileFormatOf(path);
    // Decided before the disk is touched: an ending that is not loaded must give Ignored even when
    // the file is missing or unreadable, not CannotRead.
    if (path.empty() || format == KeyFileFormat::None || format == KeyFileFormat::Tir) {
        return {KeyLoadStatus::Ignored};
    }
    const FileReadResult file = ReadFileBytes(path, kKeyFileSizeLimit);
    if (!file.Ok()) return {KeyLoadStatus::CannotRead, file.Status};
    return LoadKeyBytes(format, file.Bytes, machine);
}

std::string_view KeySavePlan::RefusalMessage() const {
    switch (Status) {
        case KeySaveStatus::CustomInEni:
            return kCustomInEniMessage;
        case KeySaveStatus::CustomInIni:
            return kCustomInIniMessage;
        case KeySaveStatus::TirNeedsCustom:
            return kTirNeedsCustomMessage;
        case KeySaveStatus::ReflectorNeedsVmm:
            return kReflectorNeedsVmmMessage;
        case KeySaveStatus::Ready:
        case KeySaveStatus::Ignored:
            return {};
    }
    return {};
}

KeySavePlan PlanKeySave(std::string_view path, const MachineState& machine) {
    using enum KeyFileFormat;
    const KeyFileFormat format = path.empty() ? None : KeyFileFormatOf(path);
    // Each format: whether it refuses this key, then where it writes and what.
    const auto plan = [&](bool refused, KeySaveStatus refusal, std::string target,
                          std::string (*bytes)(const MachineState&)) {
        if (refused) return KeySavePlan{refusal, format, {}, {}};
        return KeySavePlan{KeySaveStatus::Ready, format, std::move(target), bytes(machine)};
    };
    // Tested ahead of the per-format rules, so this refusal wins: reflector A with a custom rotor
    // saved as .eni reports ReflectorNeedsVmm, not CustomInEni. An unknown ending is left out so
    // that it stays Ignored.
    if (format != None && (machine.ReflectorChoice == ModelReflector::A ||
                           machine.ReflectorChoice == ModelReflector::D)) {
        return {KeySaveStatus::ReflectorNeedsVmm, format, {}, {}};
    }
    switch (format) {
        case None:
            return {};
        case Complete:
            // Nothing is refused at this point, so the status given as the refusal is never used.
            return plan(false, KeySaveStatus::Ready, std::string(path), CompleteKeyBytes);
        case Eni:
            return plan(UsesCustomComponent(machine), KeySaveStatus::CustomInEni, std::string(path),
                        EniKeyBytes);
        case Ini:
            return plan(UsesCustomComponent(machine), KeySaveStatus::CustomInIni,
                        BesideChosenFile(path, kIniTargetName), IniKeyBytes);
        case Tir:
            return plan(!IsAllCustom(machine), KeySaveStatus::TirNeedsCustom,
                        BesideChosenFile(path, kTirTargetName), TirKeyBytes);
    }
    return {};
}

KeySaveResult SaveKeyToFile(
    const std::string& path, const MachineState& machine,
    const std::function<bool(const std::string& target)>& confirmOverwrite) {
    const KeySavePlan plan = PlanKeySave(path, machine);
    KeySaveResult result;
    result.TargetPath = plan.TargetPath;
    // The result already says Ignored by default, with no message.
    if (plan.Status == KeySaveStatus::Ignored) return result;
    if (plan.Status != KeySaveStatus::Ready) {
        result.Outcome = KeySaveOutcome::Refused;
        result.Message = std::string(plan.RefusalMessage());
        return result;
    }
    return WriteKeyBytes(plan.TargetPath, plan.Bytes, confirmOverwrite);
}

KeySaveResult WriteKeyBytes(
    const std::string& target, std::string_view bytes,
    const std::function<bool(const std::string& target)>& confirmOverwrite) {
    KeySaveResult result;
    result.TargetPath = target;
    // The question is about the file really written: choosing "k.ini" asks about ENIGMA3S.INI in
    // the same folder. It is skipped when the name is free, and an empty confirmOverwrite counts
    // as a no, so an existing file is not replaced without a true answer.
    if (NameIsTaken(target) && !(confirmOverwrite && confirmOverwrite(target))) {
        result.Outcome = KeySaveOutcome::Declined;
        return result;
    }
    const FileWriteResult written =
        WriteFileAtomically(target, bytes, NewFilePermissions::OwnerOnly);
    if (!written.Ok()) {
        result.Outcome = KeySaveOutcome::WriteFailed;
        result.Message = FileWriteMessage(written);
        return result;
    }
    result.Outcome = KeySaveOutcome::Written;
    return result;
}

}  // namespace vexmal
