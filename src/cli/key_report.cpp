/*
 * Turns the key display of a machine into labelled text lines. KeyReportText takes its fields from
 * MakeKeyDisplay and passes them through AddLine, which trims the blanks around each value.
 */
#include "cli/key_report.h"

#include <string_view>

#include "keyfiles/key_display.h"

namespace vexmal::cli {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A blank value leaves the label alone, without a space at the end of the line.
void AddLine(std::string& report, std::string_view label, std::string_view value) {
    report += label;
    const std::string_view shown = Trimmed(value);
    if (!shown.empty()) {
        report += ' ';
        report += shown;
    }
    report += '\n';
}

}  // namespace

std::string KeyReportText(const MachineState& machine) {
    const KeyDisplay display = MakeKeyDisplay(machine);
    std::string report;
    for (int k = 0; k < 3; ++k) {
        if (display.Z[k].empty()) continue;
        std::string label = "R";
        label += std::to_string(k + 1);
        label += " :";
        // Trimmed here because AddLine only reaches the outer ends and would leave padding in the
        // middle. If this part is blank, AddLine removes the space joined next.
        std::string value(Trimmed(display.W[k]));
        value += ' ';
        value += display.Z[k];
        AddLine(report, label, value);
    }
    if (!display.Zr.empty()) AddLine(report, "Rp :", display.Zr);
    AddLine(report, "Position rotors :", display.Position);
    AddLine(report, "Réflecteur :", display.Reflector);
    AddLine(report, "Rotors :", display.Rotors);
    AddLine(report, "Bague :", display.Ring);
    AddLine(report, "Tableau lettres :", display.Plug);
    if (!display.PlugN.empty()) AddLine(report, "Tableau lettres (numéros) :", display.PlugN);
    return report;
}

}  // namespace vexmal::cli
