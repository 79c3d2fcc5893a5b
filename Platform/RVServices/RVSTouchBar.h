#pragma once
// A stand-in for the platform's touch-bar classes, which this desktop does not have: a bar with its
// delegate and default item identifiers, and the items a bar is made of (custom items holding
// buttons, slider items). Nothing is drawn; the model runs and is tested as on a machine with a
// touch bar. `available()` tells whether a real bar exists (never here).
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class RVSTouchBar;
class RVSTouchBarItem;

inline const QString RVSTouchBarItemIdentifierFixedSpaceSmall = QStringLiteral("NSTouchBarItemIdentifierFixedSpaceSmall");
inline const QString RVSTouchBarItemIdentifierOtherItemsProxy = QStringLiteral("NSTouchBarItemIdentifierOtherItemsProxy");

class RVSTouchBarDelegate {
public:
    virtual ~RVSTouchBarDelegate() = default;
    virtual std::unique_ptr<RVSTouchBarItem> makeItemForIdentifier(RVSTouchBar& bar, const QString& identifier) = 0;
};

// A button of a bar: a title or image name, whether it stays on, its state and bezel.
struct RVSTouchBarButton {
    QString name;                 // the controller's name for it
    QString title;
    QString imageName;
    bool pushOnPushOff = false;
    bool on = false;
    bool accentBezel = false;
    double width = 0;
    QString identifier;           // the command it runs, when it carries one
    std::function<void(RVSTouchBarButton&)> action;
    void press()
    {
        if (pushOnPushOff)
            on = !on;
        if (action)
            action(*this);
    }
};

class RVSTouchBarItem {
public:
    explicit RVSTouchBarItem(QString identifier) : m_identifier(std::move(identifier)) {}
    virtual ~RVSTouchBarItem() = default;
    QString identifier() const { return m_identifier; }

private:
    QString m_identifier;
};

// A custom item: a view of buttons (held by the controller that made it) and a label text.
class RVSCustomTouchBarItem : public RVSTouchBarItem {
public:
    using RVSTouchBarItem::RVSTouchBarItem;
    std::vector<std::shared_ptr<RVSTouchBarButton>> buttons;
    QString label;
    QString layout;   // the visual format the buttons are laid out with
};

class RVSSliderTouchBarItem : public RVSTouchBarItem {
public:
    using RVSTouchBarItem::RVSTouchBarItem;
    double minimum = 0;
    double maximum = 1;
    double value = 0;
    std::function<void(RVSSliderTouchBarItem&)> action;
    void slide(double to)
    {
        value = to;
        if (action)
            action(*this);
    }
};

class RVSTouchBar {
public:
    static bool available() { return false; }
    RVSTouchBarDelegate* delegate = nullptr;
    QStringList defaultItemIdentifiers;
    // The items of the default identifiers, made through the delegate.
    std::vector<std::unique_ptr<RVSTouchBarItem>> makeItems()
    {
        std::vector<std::unique_ptr<RVSTouchBarItem>> items;
        for (const QString& identifier : defaultItemIdentifiers)
            if (delegate)
                if (auto item = delegate->makeItemForIdentifier(*this, identifier))
                    items.push_back(std::move(item));
        return items;
    }
};
