// CorvaneVarionBridge: opens files in Corvane Varion for Lightroom, or passes a request on to it.
#include "RVBridgeMain.h"

#include <QFile>
#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return RVBridgeMain(arguments);
}
