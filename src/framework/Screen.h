#pragma once

// One screen's usable area (without panels and docks), in pixels.
struct ScreenInfo {
    int Left = 0;
    int Top = 0;
    int AvailableWidth = 0;
    int AvailableHeight = 0;
};

// Screen 0 is the primary screen.
ScreenInfo Screen(int index);
