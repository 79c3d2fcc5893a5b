#pragma once
// A view model that tells its listeners about changes; a controller listening to it reloads.
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

class RVAbstractModelObservingProtocol {
public:
    virtual ~RVAbstractModelObservingProtocol() = default;
    // `change` names what changed ("" for any change).
    virtual void modelDidChange(const QString& change, const QVariantMap& info) = 0;
};

class RVAbstractViewModel : public QObject {
    Q_OBJECT
public:
    explicit RVAbstractViewModel(QObject* parent = nullptr);
    ~RVAbstractViewModel() override;

    void addListener(RVAbstractModelObservingProtocol* listener);
    void removeListener(RVAbstractModelObservingProtocol* listener);
    // Calls every listener now, in the order they were added; safe when a listener leaves meanwhile.
    void notifyObserversWithSelector(const QString& change, const QVariantMap& info = {});
    void notifyAboutChanges() { notifyObserversWithSelector(QString()); }

private:
    std::vector<RVAbstractModelObservingProtocol*> m_listeners;
    int m_notifying = 0;
};
