#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace vexmal::ui {

// The compiled-in vector pictures. Those laid on the main window (the machine, the locks, the
// parts of the open machine) are drawn in the window's own coordinates, so each falls exactly on
// the pictures beneath it when shown at its control's rectangle.
enum class Artwork {
    Splash,               // frmInit, 5370 x 5355 twips
    MachineClosed,        // main window background, x < 5800 twips
    MachineOpen,          // PicEnigma_offen
    RotorsInMachine,      // PicRotor
    ReflectorInMachine,   // PicReflektor
    EntryWheelInMachine,  // PicAnfangspermutation
    LockLeft,             // picSchlossLinks
    LockRight,            // picSchlossRechts
    RotorPhoto,           // frmRotor, the whole window
    ReflectorPhoto,       // frmReflektor, the whole window
    EntryWheelPhoto,      // frmAnfangsperm, the whole window
    Icon,                 // application icon, square
    FourthWheel,          // picVierteWalze: the M4's thin wheel controls on the lid
    PlateM3,              // picModellschild, M3
    PlateM4,              // picModellschild, M4
};

// Renders one of the pictures at the given logical size, sharp at the device pixel ratio. A
// picture drawn when the program was built for that size and ratio is taken as it is: the
// splash at the zoom steps, whose drawing would take longer than the rest of the start.
QPixmap RenderArtwork(Artwork artwork, QSize logicalSize, qreal devicePixelRatio);
// The same, always drawn from the vector picture.
QPixmap DrawArtwork(Artwork artwork, QSize logicalSize, qreal devicePixelRatio);
// Where a picture drawn at the build for that size and ratio is found among the resources.
QString PrerenderedPath(Artwork artwork, QSize logicalSize, qreal devicePixelRatio);

// The program's icon, drawn at the sizes window managers and task bars ask for.
QIcon ProgramIcon();

// The logical size a picture is drawn for (its control's rectangle in whole pixels).
QSize ArtworkSize(Artwork artwork);

// The pressed key (Taste_A .. Taste_Z) and the lit lamp (Lampe_A .. Lampe_Z) of a letter A..Z,
// transparent around the key or lamp so that they lie over the background drawing. Any other
// character gives a null pixmap.
QPixmap RenderKeyPressed(char letter, QSize logicalSize, qreal devicePixelRatio);
QPixmap RenderLampLit(char letter, QSize logicalSize, qreal devicePixelRatio);
QSize KeyPressedSize(char letter);
QSize LampLitSize(char letter);

}  // namespace vexmal::ui
