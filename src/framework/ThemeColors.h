#pragma once

#include <QColor>
#include <QList>

#include <QPalette>

#include <functional>
#include <optional>

// The desktop's theme colours, asked for by theme brush number. The widget palette answers:
// brush 56 is the list's base colour, 57 its alternate base colour; any other brush gives no
// colour.
namespace ThemeColors {

// Whether the platform offers theme colours at all.
bool Available();
// The colour of a brush as its components, red, green, blue and alpha, each 0.0 to 1.0; no
// value when the brush gives no colour.
std::optional<QList<float>> BrushComponents(int brush);

// A fixed text colour made readable on the theme's palette. On a light theme it is the colour
// itself. On a dark one a grey keeps its place between the theme's text colour (which black
// becomes) and its window colour, and any other colour, such as a link's blue, becomes the
// theme's link colour.
QColor ReadableText(const QColor &fixed, const QPalette &theme);

// Tests stand in for the platform's answers; empty functions give the platform back.
void SetQueryForTesting(
    std::function<bool()> available, std::function<std::optional<QList<float>>(int brush)> components);

} // namespace ThemeColors
