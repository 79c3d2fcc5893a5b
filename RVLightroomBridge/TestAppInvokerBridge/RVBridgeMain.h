#pragma once
// The launcher's whole run, from its arguments (after the program's name) to its exit status.
#include <QStringList>

int RVBridgeMain(const QStringList& arguments);
