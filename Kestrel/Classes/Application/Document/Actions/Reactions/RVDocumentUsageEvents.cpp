#include "RVDocumentUsageEvents.h"

#include "RVServices/RVAnalytics.h"

namespace {

class EditScreenEvent : public RVUserTracking {
public:
    EditScreenEvent(QString key, QString label) : m_key(std::move(key)), m_label(std::move(label)) {}
    QString displayName() const override { return m_key; }
    QString screen() const override { return {}; }
    QString category() const override { return {}; }
    QString action() const override { return m_key; }
    QString label() const override { return m_label; }

private:
    QString m_key;
    QString m_label;
};

} // namespace

void RVDocumentUsageEvents::filterResetAll()
{
    RVAnalytics::send(EditScreenEvent(QStringLiteral("Edit IS_Edit Panel_Reset Filters"), QStringLiteral("Reset All")));
}

void RVDocumentUsageEvents::luminosityMaskCreation()
{
    RVAnalytics::send(EditScreenEvent(QStringLiteral("Edit IS_Edit Panel_Create LuminosityMask"), {}));
}
