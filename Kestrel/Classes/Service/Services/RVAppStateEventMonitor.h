#pragma once
// Application-wide monitors of modifier keys and pen proximity for one application state: an event
// filter on the application object that hands those events on unchanged. Owned by the state and
// removed with it, so it never outlives the state it calls.
#include <QObject>

class RVAppStateService;

class RVAppStateEventMonitor : public QObject {
public:
    explicit RVAppStateEventMonitor(RVAppStateService* appState);
    ~RVAppStateEventMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RVAppStateService* m_appState;
};
