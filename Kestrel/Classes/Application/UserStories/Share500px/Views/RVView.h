#pragma once
// The base of the sheet's views; showInView puts a new view of a class alone into a container.
#include <QWidget>

class RVView : public QWidget {
    Q_OBJECT
public:
    explicit RVView(QWidget* parent = nullptr);

    // Removes every child view of `container` and adds a new V filling it.
    template <class V, class... Args>
    static V* showInView(QWidget* container, Args&&... args)
    {
        clearContainer(container);
        auto* view = new V(std::forward<Args>(args)...);
        addToContainer(container, view);
        return view;
    }

private:
    static void clearContainer(QWidget* container);
    static void addToContainer(QWidget* container, QWidget* view);
};
