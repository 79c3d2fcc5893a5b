#pragma once
// The small "processing" badge laid over a view: a spinner and a title in a rounded dark box at the
// view's top centre. One at a time; showing again moves it to the new view.
#include <QPointer>
#include <QString>

class QWidget;

class RVProgressInfoIndicator {
public:
    static void showProgressForView(QWidget* view, const QString& title);
    static void hideProgress();
    static bool isShown();
    static QWidget* indicatorView();      // the badge while shown, for tests and screenshots
};
