#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens a URL with the desktop's handler for it (browser, mail client). Nothing is reported
// back: whether a program opened is not known. An address without a scheme
// ("www.example.org") is a web address and opens as https.
void ShowURL(const QString &url);

// The URL the desktop would be handed for the text.
QUrl URLForShowing(const QString &url);

// Tests see what would be opened instead of starting a browser; an empty hook restores the
// desktop's handler.
void SetShowURLHook(std::function<void(const QUrl &)> hook);
