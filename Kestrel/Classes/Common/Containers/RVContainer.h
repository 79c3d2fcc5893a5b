#pragma once
// A host view for a controller's content: fitted to the container's edges, or centred with the
// content's own size (shifted by a fraction of the container's centre). With user interaction
// disabled neither the container nor its content takes mouse events.
#include <QWidget>

class RVContainer : public QWidget {
    Q_OBJECT
public:
    explicit RVContainer(QWidget* parent = nullptr);

    void addContentWithFitToSize(QWidget* view);
    // Replaces the content unless `view` is already in this container.
    void updateContentWithFitToSize(QWidget* view);
    void addContentWithAlignCenter(QWidget* view) { addContentWithAlignCenter(view, 0, 0); }
    // The content's centre = the container's centre × (1 + shift) on each axis.
    void addContentWithAlignCenter(QWidget* view, double xShift, double yShift);
    void removeContent();

    bool userInteractionDisabled() const { return m_interactionDisabled; }
    void setUserInteractionDisabled(bool disabled);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(QWidget* view);
    bool m_interactionDisabled = false;
};
