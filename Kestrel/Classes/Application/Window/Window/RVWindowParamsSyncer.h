#pragma once
// Remembers where the document window was and puts the next one there: the first window of an
// installation takes its default place, later ones the frame of the last document window that
// closed, as long as that frame still lies on a screen that exists now. Once the document has
// loaded, the window saves its frame whenever it becomes the active window. Main thread only.
#include "RVFoundation/RVNotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <vector>

class RVWindow;

inline const QString kRVFirstLaunchKey = QStringLiteral("kRVFirstLaunchKey");
inline const QString kRVWindowSizeBeforeCloseKey = QStringLiteral("kRVWindowSizeBeforeCloseKey");

class RVWindowParamsSyncer : public QObject {
    Q_OBJECT
public:
    explicit RVWindowParamsSyncer(RVWindow* window);
    ~RVWindowParamsSyncer() override;

    RVWindow* window() const { return m_window; }
    void restoreWindowState();
    // Whether a frame shows on one of `screens` (at least a corner of its title strip).
    static bool isOnScreens(const QRect& frame, const QList<QRect>& screens);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowWillClose();

    QPointer<RVWindow> m_window;
    RVObserverRegistration m_documentDidLoad;
    bool m_savesOnActivation = false;
};
