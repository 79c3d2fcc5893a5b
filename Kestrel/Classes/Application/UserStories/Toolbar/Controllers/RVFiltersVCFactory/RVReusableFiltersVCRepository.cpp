#include "Controllers/RVFiltersVCFactory/RVReusableFiltersVCRepository.h"

#include "RVServices/Views/RVSViewController.h"

#include <QCoreApplication>

QHash<QString, QList<QPointer<RVSViewController>>>& RVReusableFiltersVCRepository::cachedControllers()
{
    static QHash<QString, QList<QPointer<RVSViewController>>> cached;
    return cached;
}

QHash<QString, QHash<QString, QPointer<RVSViewController>>>& RVReusableFiltersVCRepository::activeControllers()
{
    static QHash<QString, QHash<QString, QPointer<RVSViewController>>> active;
    return active;
}

namespace {
struct Replaced {
    QString identifier;
    QPointer<RVSViewController> editor;
};
QHash<QString, QList<Replaced>>& replacedControllers()
{
    static QHash<QString, QList<Replaced>> replaced;
    return replaced;
}

// Idle editors are freed with the application, before its widgets go.
void releaseIdleEditors()
{
    for (auto& editors : RVReusableFiltersVCRepository::cachedControllers())
        for (const QPointer<RVSViewController>& editor : std::as_const(editors))
            delete editor.data();
    RVReusableFiltersVCRepository::cachedControllers().clear();
}

// An idle editor is off screen: its view leaves the area that showed it, so the area's widgets
// never free it.
void park(QHash<QString, QList<QPointer<RVSViewController>>>& cached, const QString& identifier,
          RVSViewController* editor)
{
    if (!editor)
        return;
    static const bool releasedAtExit = [] {
        qAddPostRoutine(&releaseIdleEditors);
        return true;
    }();
    (void)releasedAtExit;
    if (editor->isViewLoaded()) {
        editor->view()->hide();
        editor->view()->setParent(nullptr);
    }
    cached[identifier].append(editor);
}
} // namespace

RVSViewController* RVReusableFiltersVCRepository::popCachedFilterVCForIdentifier(const QString& identifier)
{
    auto& cached = cachedControllers();
    auto it = cached.find(identifier);
    while (it != cached.end() && !it->isEmpty()) {
        QPointer<RVSViewController> editor = it->takeLast();
        if (it->isEmpty())
            cached.erase(it);
        // An editor whose view died with the row that showed it has lost its rows' views too.
        if (editor && editor->isViewLost()) {
            delete editor.data();
            editor = nullptr;
        }
        if (editor)
            return editor;
        it = cached.find(identifier);
    }
    if (it != cached.end() && it->isEmpty())
        cached.erase(it);
    return nullptr;
}

void RVReusableFiltersVCRepository::activateFilterVC(RVSViewController* editor, const QString& identifier,
                                                     const QString& ownerIdentifier)
{
    if (!editor)
        return;
    auto& owned = activeControllers()[ownerIdentifier];
    // An owner holds one editor per identifier. The one it replaces may still be on screen (a layer
    // with two effects of one identifier): the owner keeps it aside, and it goes idle with the rest.
    const QPointer<RVSViewController> previous = owned.value(identifier);
    if (previous && previous != editor)
        replacedControllers()[ownerIdentifier].append({identifier, previous});
    owned.insert(identifier, editor);
}

void RVReusableFiltersVCRepository::deactivateFitersVCForOwnerIdentifier(const QString& ownerIdentifier)
{
    auto& active = activeControllers();
    const auto it = active.find(ownerIdentifier);
    if (it == active.end())
        return;
    for (auto e = it->begin(); e != it->end(); ++e)
        park(cachedControllers(), e.key(), e.value());
    active.erase(it);
    for (const Replaced& r : replacedControllers().take(ownerIdentifier))
        park(cachedControllers(), r.identifier, r.editor);
}
