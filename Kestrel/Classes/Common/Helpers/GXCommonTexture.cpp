// The texture chooser lives apart from the rest of GXCommon: it alone needs the user defaults.
#include "Common/Helpers/GXCommon.h"

#include "Common/Helpers/RVQueValidateURLs.h"

#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString kCustomTextureDirURL = QStringLiteral("RVCustomTextureDirURL");
}

QUrl GXCommon::selectCustomTexture(const QStringList& allowedExtensions)
{
    RVUserDefaults& defaults = RVUserDefaults::standard();
    const QUrl remembered(defaults.stringForKey(kCustomTextureDirURL));
    QFileDialog panel;
    panel.setFileMode(QFileDialog::ExistingFile);
    if (remembered.isLocalFile())
        panel.setDirectory(QFileInfo(remembered.toLocalFile()).absolutePath());
    QStringList patterns;
    for (const QString& extension : allowedExtensions)
        patterns << QStringLiteral("*.") + extension;
    if (!patterns.isEmpty())
        panel.setNameFilter(RVSLocalization::localizedStringForKey(QStringLiteral("Images")) + QStringLiteral(" (")
                            + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    if (panel.exec() != QDialog::Accepted || panel.selectedUrls().isEmpty())
        return {};
    const QUrl chosen = panel.selectedUrls().first();
    // The file is remembered even when the check below refuses it.
    defaults.setValue(kCustomTextureDirURL, chosen.toString());
    return RVQueValidateURLs::validateURLs({chosen}) ? chosen : QUrl();
}
