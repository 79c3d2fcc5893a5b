#pragma once
// The open and save panels of documents. A document package is a folder, but the user meets it as
// one file: choosing or entering one picks it instead of showing its inside, and in the save
// panel an existing package (or file) of the chosen name is replaced only once the user says so.
#include <QFileDialog>
#include <QList>
#include <QUrl>

#include <functional>

class RVPackageFileDialog : public QFileDialog {
public:
    explicit RVPackageFileDialog(QWidget* parent, QFileDialog::AcceptMode mode);

    static bool isPackage(const QString& path);
    // What the user chose: the packages picked as files, else the dialog's own selection.
    QList<QUrl> chosenUrls() const;
    // The question before an existing entry is replaced; true replaces it. A hook so that tests
    // answer without a window.
    std::function<bool(QWidget* parent, const QString& path)> confirmReplace = askToReplace;
    static bool askToReplace(QWidget* parent, const QString& path);

    void accept() override;

private:
    void pickPackage(const QString& path);
    void keepSaveTitle();

    QList<QUrl> m_chosenPackages;
};
