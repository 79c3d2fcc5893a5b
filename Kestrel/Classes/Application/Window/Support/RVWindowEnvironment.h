#pragma once
// What the window classes need from the application around them: the launch mode, the document
// controller's opening operations, and the panel controllers the injector makes by protocol. The
// application binds its own answers with setShared(); until then the defaults below apply (every
// panel is a plain placeholder).
#include "Application/Protocols/RVTransitHold.h"

#include <QStringList>

#include <cstdint>
#include <memory>

class QObject;
class QWidget;
class RVMainModelProtocol;
class RVOnboardingViewControllerProtocol;
class RVViewController;

// The containers of a document window and the screens laid over it.
enum class RVWindowPanel {
    Main,
    Topbar,
    Toolbar,
    OptionSegment,
    Preview,
    Presets,
    DocList,
    FiltersCatalog,
    OpenImage,
    Onboarding,
};

// The panel's short name ("topbar", "catalog", ...), for logs.
QString RVWindowPanelName(RVWindowPanel panel);

class RVWindowEnvironment {
public:
    virtual ~RVWindowEnvironment() = default;

    static RVWindowEnvironment& shared();
    static void setShared(std::shared_ptr<RVWindowEnvironment> environment);   // null: the defaults

    virtual std::uint64_t launchMode() const;

    // The document controller. openFiles takes over the transition hold of the opening: it keeps
    // it until the documents have taken the transition on, and lets it go when nothing opens.
    virtual void openDocument() {}
    virtual void openDocumentInNewTab() {}
    virtual void openFiles(const QStringList& paths, RVTransitHold hold) { (void)paths; hold.release(); }
    virtual void showBatchProcessing() {}
    virtual bool isOpenByDrag() const { return false; }
    virtual int documentCount() const { return 1; }
    virtual void modeDidChange() {}
    virtual void fireUsageEvent(const QString& name) { (void)name; }
    // Hands a web address to the system; false when nothing could open it.
    // False when nothing could be started; `failed` runs later when no browser took the address.
    virtual bool openLink(const QString& address, std::function<void()> failed);

    // A new controller for the panel, bound to `model` when one is given, owned by `parent`.
    virtual RVViewController* makePanel(RVWindowPanel panel, const std::shared_ptr<RVMainModelProtocol>& model,
                                        QObject* parent);
    // The onboarding screen's class (its flag); null: there is no onboarding.
    virtual std::shared_ptr<RVOnboardingViewControllerProtocol> onboardingClass() { return nullptr; }
};
