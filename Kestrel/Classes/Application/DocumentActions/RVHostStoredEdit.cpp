/*
 * Writes the serialized bytes to a file in a temporary folder and passes that path to the
 * document's re-edit reader, whose result is returned unchanged. A step that goes wrong before
 * that call is logged and comes back as a failure with a localized message and the reason.
 */
#include "RVHostStoredEdit.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Protocols/RVOpenedDocumentProtocol.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

RVDocumentPackageResult RVHostStoredEdit::read(RVOpenedDocumentProtocol& document, const QByteArray& serialized,
                                               const QString& name, const QString& imagePath)
{
    const auto fail = [](const QString& reason) {
        RV_LOG_ERROR(QStringLiteral("the host's stored edit cannot be read: %1").arg(reason));
        return RVDocumentPackageResult::failure(
            RVSLocalization::localizedStringForKey(QStringLiteral("The edit stored by the host could not be read.")), reason);
    };
    if (serialized.isEmpty())
        return fail(QStringLiteral("there is no stored edit"));
    // The folder and the copy are deleted when this object goes out of scope, so the path is valid
    // only until this function returns.
    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("CorvaneVarion-HostEdit-XXXXXX")));
    if (!scratch.isValid())
        return fail(scratch.errorString());
    // Only the base of the name is used: a host title never picks the folder.
    QString base = QFileInfo(name).completeBaseName();
    // "a/b.c.png" gives the base "b.c"; an empty name or ".png" gives none.
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    const QString path = QDir(scratch.path()).filePath(base + QLatin1Char('.') + RVDocumentPackage::kExtension);
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(serialized) != serialized.size() || !copy.commit())
        return fail(copy.errorString());
    return document.readReEditFromPath(path, kDocumentType, imagePath);
}
