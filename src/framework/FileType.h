#pragma once

#include <QString>

// A kind of file the program knows by name; drops are accepted by the name of their type.
class FileType {
public:
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
};
