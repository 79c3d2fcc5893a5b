#pragma once
// The host side of one edit: a window with the host's Cancel and Done around the extension's view.
// Done asks the extension to finish and writes what came back into the output folder; Cancel and a
// refused photo write nothing.
#include "SidelumeOptions.h"

#include "PhotosEditing/PHContentEditing.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class PhotoEditingViewController;
class QPushButton;

class SidelumeHost : public QObject {
    Q_OBJECT
public:
    explicit SidelumeHost(SidelumeOptions options, QObject* parent = nullptr);
    ~SidelumeHost() override;

    // Hands the photo over and shows the window, in the order the options ask.
    void start();
    void done();
    void cancel();
    // 0 handed back or cancelled, 1 nothing handed back (refused, failed), 2 still running.
    int exitStatus() const { return m_exitStatus; }

private:
    void handOverInput();
    void showView();
    void received(const PHContentEditingOutputPtr& output);
    void end(int status);

    SidelumeOptions m_options;
    std::unique_ptr<QTemporaryDir> m_staging;
    PHContentEditingInputPtr m_input;
    QPointer<QWidget> m_window;
    QPointer<QPushButton> m_doneButton;
    QPointer<QPushButton> m_cancelButton;
    PhotoEditingViewController* m_extension = nullptr;
    bool m_ended = false;
    bool m_finishing = false;
    int m_exitStatus = 2;
    std::vector<std::shared_ptr<void>> m_observers;
};
