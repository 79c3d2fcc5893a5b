#pragma once
// The extension's root view. Inside the host there is no document window: keys that no control of
// the view tree takes go to the editor's commands from here, and none runs while a progress shows.
#include "RVServices/RVUnicodeService.h"

#include <QWidget>

#include <functional>
#include <memory>

class RVMainModelProtocol;

class RVExtensionContainerView : public QWidget {
    Q_OBJECT
public:
    explicit RVExtensionContainerView(QWidget* parent = nullptr);
    ~RVExtensionContainerView() override;

    std::shared_ptr<RVMainModelProtocol> mainModel() const { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) { m_mainModel = model; }

    // What the view asks of the editor; tests replace them.
    struct Hooks {
        std::function<bool(const std::shared_ptr<RVMainModelProtocol>&)> isProgressActive;
        std::function<bool(const std::shared_ptr<RVMainModelProtocol>&, const QKeyEvent&)> executeKey;
        std::function<void(const std::shared_ptr<RVMainModelProtocol>&, std::int64_t)> reactionMark;
    };
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    static Hooks standardHooks();

    // A key that reached the view itself (no control took it): the key-event service's answer.
    bool performKeyEquivalent(const QKeyEvent& event);
    // True when the key is to be swallowed before any control sees it (a progress shows).
    bool consumesWhileBusy() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    Hooks m_hooks;
};
