#pragma once
// The harness's command line.
#include <QString>
#include <QStringList>

#include <optional>

struct SidelumeOptions {
    QStringList inputs;          // --input PATH, once or more (more than one: brackets of one scene)
    QString outputDirectory;     // --out DIR: rendered.tiff and adjustment.plist land here
    bool finish = false;         // --finish: press Done once the photo has loaded
    bool cancel = false;         // --cancel: press Cancel once the photo has loaded
    bool viewFirst = false;      // --view-first: show the view before handing the input over
};

// The options, or none with `error` set (unknown option, missing value, no input, no output folder).
std::optional<SidelumeOptions> parseSidelumeOptions(const QStringList& arguments, QString* error);
