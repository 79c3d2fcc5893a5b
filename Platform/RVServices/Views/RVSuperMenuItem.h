#pragma once
// One row of a super menu: a title with an optional image, a tag, an on/off state, an action,
// an optional submenu, and a separator form.
#include "RVServices/Views/RVSuperMenuSettings.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class RVSuperMenu;

class RVSuperMenuItem : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(RVSuperMenuItem*)>;

    explicit RVSuperMenuItem(const QString& title = {}, Action action = {}, QObject* parent = nullptr);
    ~RVSuperMenuItem() override;
    static RVSuperMenuItem* separatorItem();

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image) { m_image = image; }
    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }
    bool state() const { return m_state; }
    void setState(bool on) { m_state = on; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isSeparatorItem() const { return m_separator; }
    // A key hint shown at the row's right end: the key's character and the modifier mask of the
    // services' key pairs (RVModifierFlag), shown as this platform writes keys ("Ctrl+T").
    QString valueTitle() const { return m_valueTitle; }
    void setValueTitle(const QString& title) { m_valueTitle = title; }
    std::uint64_t modifierFlags() const { return m_modifierFlags; }
    void setModifierFlags(std::uint64_t flags) { m_modifierFlags = flags; }
    QString keyHint() const;
    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant& object) { m_representedObject = object; }
    QString rvIdentifier() const { return m_identifier; }
    void setRvIdentifier(const QString& identifier) { m_identifier = identifier; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    QObject* target() const { return m_target; }
    void setTarget(QObject* target) { m_target = target; }

    // The submenu is owned by the item.
    RVSuperMenu* submenu() const { return m_submenu.get(); }
    void setSubmenu(std::unique_ptr<RVSuperMenu> submenu);

    const RVSuperMenuItemSettings& settings() const { return m_settings; }
    void setSettings(const RVSuperMenuItemSettings& settings) { m_settings = settings; }

    RVSuperMenu* parentMenu() const { return m_parentMenu; }

    // Runs the action when the item is enabled and not a separator; true when it ran.
    bool perform();

protected:
    void markAsSeparator()
    {
        m_separator = true;
        m_enabled = false;
    }

private:
    friend class RVSuperMenu;
    QString m_title;
    QIcon m_image;
    std::int64_t m_tag = 0;
    bool m_state = false;
    bool m_enabled = true;
    bool m_hidden = false;
    bool m_separator = false;
    QString m_valueTitle;
    std::uint64_t m_modifierFlags = 0;
    QVariant m_representedObject;
    QString m_identifier;
    Action m_action;
    QPointer<QObject> m_target;
    std::unique_ptr<RVSuperMenu> m_submenu;
    RVSuperMenuItemSettings m_settings;
    RVSuperMenu* m_parentMenu = nullptr;
};

// The item with the convenience makers the panels use.
class RVExtendedSuperMenuItem : public RVSuperMenuItem {
    Q_OBJECT
public:
    using RVSuperMenuItem::RVSuperMenuItem;
    QString label() const { return title(); }
};
