#pragma once
// The services the share menu offers beside e-mail and "Open In": each registers a title and a
// handler that receives the prepared image files. The 500px upload binds itself here
// (`addSharingWithIdentifier`); the menu lists the services in the order they were added.
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;

// What a service is handed: the prepared files, the image's name and its properties, and the
// document's window for any sheet the service shows.
struct RVShareRequest {
    QStringList paths;
    QString name;
    QVariantMap imageProperties;
    QWidget* window = nullptr;
};

struct RVSharingService {
    QString identifier;
    QString title;
    QString menuImageName;
    QString imageType = QStringLiteral("public.jpeg");   // the type of the prepared file
    std::function<void(const RVShareRequest&)> handler;
};

class RVShareManager {
public:
    // A second service with the same identifier replaces the first.
    static void addSharingWithIdentifier(const QString& identifier, const QString& title, const QString& menuImageName,
                                         std::function<void(const RVShareRequest&)> handler,
                                         const QString& imageType = QStringLiteral("public.jpeg"));
    static void removeSharingWithIdentifier(const QString& identifier);
    static QList<RVSharingService> sharingServices();
};
