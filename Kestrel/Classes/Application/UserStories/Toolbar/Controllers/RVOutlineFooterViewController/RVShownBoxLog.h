#pragma once
// Logs where a widget is on the screen ("<prefix><name> [x,y wxh]", debug level) whenever it is
// painted at a new place or size, so a session's log tells where a control was shown.
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

class RVShownBoxLog : public QObject {
    Q_OBJECT
public:
    // Watches `widget` for as long as it lives.
    static void watch(QWidget* widget, const QString& prefix, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RVShownBoxLog(QWidget* widget, const QString& prefix, const QString& name);
    QString m_prefix;
    QString m_name;
    QRect m_last;
};
