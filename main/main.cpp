// Entry point of the editor. Until the application layer lands it only reports its version.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane Varion"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RV_VERSION));
    std::printf("Corvane Varion %s\n", RV_VERSION);
    return 0;
}
