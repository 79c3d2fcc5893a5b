#include "RVPackageFileDialog.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"

#include "RVServices/RVSLocalization.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {
QString localized(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text));
}

// The list shows a package with a file's icon and the document's type, not as a folder.
class RVPackageIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return RVPackageFileDialog::isPackage(info.filePath()) ? QFileIconProvider::icon(QFileIconProvider::File)
                                                              : QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo& info) const override
    {
        return RVPackageFileDialog::isPackage(info.filePath()) ? localized("Corvane Varion Document")
                                                              : QFileIconProvider::type(info);
    }
    using QFileIconProvider::icon;
};
} // namespace

RVPackageFileDialog::RVPackageFileDialog(QWidget* parent, QFileDialog::AcceptMode mode) : QFileDialog(parent)
{
    // Qt's own dialog, whose choices can be read before they are taken; the replace question is ours.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(mode);
    // Shared by every panel and never freed: the dialog's model may ask it while it is torn down.
    static auto* const packages = new RVPackageIconProvider;
    setIconProvider(packages);
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& path) {
        if (isPackage(path))
            pickPackage(path);
    });
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, [this] { keepSaveTitle(); });
}

bool RVPackageFileDialog::isPackage(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.suffix().compare(RVDocumentPackage::kExtension, Qt::CaseInsensitive) == 0;
}

QList<QUrl> RVPackageFileDialog::chosenUrls() const
{
    return m_chosenPackages.isEmpty() ? selectedUrls() : m_chosenPackages;
}

bool RVPackageFileDialog::askToReplace(QWidget* parent, const QString& path)
{
    const QFileInfo info(path);
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText(localized("\u201c%1\u201d already exists. Do you want to replace it?").arg(info.fileName()));
    box.setInformativeText(localized("A file or folder with the same name already exists in the folder %1. Replacing it "
                                     "will overwrite its current contents.")
                               .arg(info.dir().dirName()));
    QPushButton* replace = box.addButton(localized("Replace"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

void RVPackageFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (acceptMode() == QFileDialog::AcceptOpen) {
        if (!chosen.isEmpty() && std::all_of(chosen.cbegin(), chosen.cend(), isPackage)) {
            m_chosenPackages.clear();
            for (const QString& path : chosen)
                m_chosenPackages << QUrl::fromLocalFile(path);
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
        return;
    }
    // Saving: a package of that name, or a file, is replaced only when the user says so; any other
    // folder is entered as usual.
    const QString target = chosen.value(0);
    const QFileInfo info(target);
    if (!target.isEmpty() && info.exists() && (isPackage(target) || !info.isDir())) {
        if (confirmReplace && confirmReplace(this, target)) {
            m_chosenPackages = {QUrl::fromLocalFile(info.absoluteFilePath())};
            QDialog::accept();
            return;
        }
        // Back to the name, to type another one.
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_chosenPackages.clear();
    QFileDialog::accept();
}

void RVPackageFileDialog::pickPackage(const QString& path)
{
    const QFileInfo info(path);
    if (acceptMode() == QFileDialog::AcceptOpen) {
        m_chosenPackages = {QUrl::fromLocalFile(info.absoluteFilePath())};
        QDialog::accept();
        return;
    }
    // Its folder again, with the package as the chosen file.
    setDirectory(info.absolutePath());
    selectFile(info.fileName());
}

void RVPackageFileDialog::keepSaveTitle()
{
    // Qt names the button "Open" for a folder; a package is saved over, not opened.
    if (acceptMode() != QFileDialog::AcceptSave)
        return;
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty() || !isPackage(chosen.first()))
        return;
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        if (QPushButton* save = buttons->button(QDialogButtonBox::Save))
            save->setText(QCoreApplication::translate("QFileDialog", "&Save"));
}
