#pragma once
// The cover the preview lays over the canvas during some mode changes. It shows nothing of its
// own and lets every pointer event through to the views beneath; showing it only runs the
// completion, at once.
#include <QWidget>

#include <functional>

class RVBlurProgressView : public QWidget {
    Q_OBJECT
public:
    explicit RVBlurProgressView(QWidget* parent = nullptr);

    void showWithContentsOfView(QWidget* view, std::function<void()> completion);
    void hide();
};
