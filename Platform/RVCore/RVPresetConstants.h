#pragma once
#include <QString>

class RVPresetConstants {
public:
    static QString presetFileExtension();       // one look
    static QString presetPackFileExtension();   // a zipped pack of looks
    static QString customGroupIdentifier();     // "Custom"
};
