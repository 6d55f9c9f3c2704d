/*
 * Answers theme colour queries from Qt's palettes and adapts fixed text colours to dark themes.
 * Two replaceable functions, shared by the whole process, take precedence over the palette in
 * Available and BrushComponents; ReadableText works only from the palette it is given.
 */
#include "framework/ThemeColors.h"

#include <QApplication>
#include <QPalette>
#include <QTreeView>

namespace ThemeColors {

namespace {

std::function<bool()> g_available;
std::function<std::optional<QList<float>>(int)> g_components;

QList<float> Components(const QColor &color)
{
    return {float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())};
}

} // namespace

bool Available()
{
    if (g_available)
        return g_available();
    // The cast gives null without an application object, or with one that has no widgets.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

std::optional<QList<float>> BrushComponents(int brush)
{
    if (g_components)
        return g_components(brush);
    // The palette for tree views, which a style may set apart from the general one.
    const QPalette palette = QApplication::palette(QTreeView::staticMetaObject.className());
    if (brush == 56)
        return Components(palette.color(QPalette::Active, QPalette::Base));
    if (brush == 57)
        return Components(palette.color(QPalette::Active, QPalette::AlternateBase));
    return std::nullopt;
}

QColor ReadableText(const QColor &fixed, const QPalette &theme)
{
    const QColor text = theme.color(QPalette::Active, QPalette::WindowText);
    const QColor window = theme.color(QPalette::Active, QPalette::Window);
    // A window at least as light as its text counts as a light theme.
    if (window.lightness() >= text.lightness())
        return fixed;
    if (fixed.red() != fixed.green() || fixed.green() != fixed.blue())
        return theme.color(QPalette::Active, QPalette::Link);
    // On white a grey is this much of the way from black to the background.
    const float towardWindow = fixed.redF();
    // With text 1.0 and window 0.2, a fixed grey of 0.5 gives 1.0 + (0.2 - 1.0) * 0.5 = 0.6.
    const auto mix = [towardWindow](float a, float b) { return a + (b - a) * towardWindow; };
    return QColor::fromRgbF(
        mix(text.redF(), window.redF()), mix(text.greenF(), window.greenF()), mix(text.blueF(), window.blueF()));
}

void SetQueryForTesting(std::function<bool()> available, std::function<std::optional<QList<float>>(int)> components)
{
    g_available = std::move(available);
    g_components = std::move(components);
}

} // namespace ThemeColors
