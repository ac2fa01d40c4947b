#include "keygen/example_files.h"

#include "components/component_files.h"
#include "core/codepage.h"

namespace vexmal::example_files {

KeySheetDay ExampleDay(int day) {
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey("Vexmal exemple jour " + ShowIntToCharN2(day)));
    return DrawKeySheetDay(generator, day);
}

std::vector<ExampleFile> ExampleFiles() {
    std::vector<KeySheetDay> days;
    // Printed sheets run from the last day down, so that the used lines can be cut away.
    for (int day = 31; day >= 1; --day) days.push_back(ExampleDay(day));
    const std::string title =
        Utf8ToCp1252("VEXMAL - Table de clés d'exemple - un mois de 31 jours - groupes 1 à 4");
    std::vector<ExampleFile> files{{kKeyTableName, KeySheetBytes(title, days)}};

    // Rotors I, III and V get one notch, II and IV two.
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey("Vexmal exemple composants perso"));
    const std::string folder = std::string(kPersonalFolder) + "/";
    for (int n = 1; n <= 5; ++n) {
        const RotorWiring rotor = DrawCustomRotor(generator, n % 2 == 0 ? 2 : 1);
        files.push_back({folder + LoadRot(n), *RotorFileBytes(rotor)});
    }
    for (const char* name : {"REFB.REF", "REFC.REF"}) {
        files.push_back({folder + name, *ReflectorFileBytes(DrawCustomReflector(generator))});
    }
    return files;
}

}  // namespace vexmal::example_files
