#pragma once

#include <QString>

// The program's name and the maker's contact addresses, set by the build
// (TREVALLONIX_VENDOR_MAIL, TREVALLONIX_VENDOR_WEBSITE).

inline QString ProgramTitle()
{
    return QStringLiteral("Trevallonix Shredder");
}

inline QString VendorMailAddress()
{
    return QStringLiteral(TREVALLONIX_VENDOR_MAIL);
}

// A bare address without a scheme.
inline QString VendorWebSite()
{
    return QStringLiteral(TREVALLONIX_VENDOR_WEBSITE);
}
