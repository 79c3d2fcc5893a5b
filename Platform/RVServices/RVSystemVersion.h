#pragma once
// The running system's version. Distributions number their releases with one or two parts
// (Debian "12", Ubuntu "24.04"); `minor` is the second part when there is one, else the first,
// so that a single-number release still counts as a version of its own.
#include <QString>

class RVSystemVersion {
public:
    // Parenthesized so glibc's major()/minor() macros, when some header brings them, leave these alone.
    static int (major)();
    static int (minor)();
    static QString versionString();   // as the system reports it
};
