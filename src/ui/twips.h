#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vexmal::ui {

// Layouts are given in twips; a logical pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;

constexpr int Px(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr int Twips(int pixels) {
    return pixels * kTwipsPerPixel;
}
inline QPoint PxPoint(int xTwips, int yTwips) {
    return {Px(xTwips), Px(yTwips)};
}
inline QSize PxSize(int wTwips, int hTwips) {
    return {Px(wTwips), Px(hTwips)};
}
inline QRect PxRect(int xTwips, int yTwips, int wTwips, int hTwips) {
    return {Px(xTwips), Px(yTwips), Px(wTwips), Px(hTwips)};
}

}  // namespace vexmal::ui
