#pragma once
// Checks a list of image files before use and tells the user, once, why a list is refused: a file
// cannot be opened, or the images differ in format, pixel size, orientation or bits per channel.
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>

class RVQueValidateURLs {
public:
    using AlertPresenter = std::function<void(const QString& message, const QString& informative)>;
    // Who shows the modal alert (a message box unless replaced, e.g. by tests); empty restores it.
    static void setAlertPresenter(AlertPresenter presenter);

    static bool validateURLs(const QList<QUrl>& urls);
    static bool validateCanOpenURLs(const QList<QUrl>& urls);
    static bool validateImageFormats(const QList<QUrl>& urls);
    static bool validateImageSizes(const QList<QUrl>& urls);
    static bool validateImageOrientations(const QList<QUrl>& urls);
    static bool validateBitsPerComponent(const QList<QUrl>& urls);

    // Of the file's first image: orientation 1…8 (1 when unknown), bits per channel (0 when
    // unknown), its pixel size without the orientation applied, and its format ("" when unreadable).
    static int orientationForImage(const QUrl& url);
    static int bitsPerComponentForImage(const QUrl& url);
    static QSize sizeForImage(const QUrl& url);
    static QString formatForImage(const QUrl& url);

    static QString applicationName();
    static void showAlertWithMessageText(const QString& message, const QString& informativeText);
};
