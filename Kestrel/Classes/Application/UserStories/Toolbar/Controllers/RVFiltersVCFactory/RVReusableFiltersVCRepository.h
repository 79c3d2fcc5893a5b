#pragma once
// The process-wide pool of filter editors: idle editors by identifier, and the editors each owner
// (a tool area) is using. The pool owns every editor it holds, idle or in use, and frees an editor
// only when it is idle or replaced and no longer on screen.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class RVSViewController;

class RVReusableFiltersVCRepository {
public:
    // The most recently returned idle editor for the identifier, or null.
    static RVSViewController* popCachedFilterVCForIdentifier(const QString& identifier);
    // Records the editor as used by the owner; an editor the owner used under the same identifier
    // goes back to the idle list when it is not the same one.
    static void activateFilterVC(RVSViewController* editor, const QString& identifier, const QString& ownerIdentifier);
    static void deactivateFitersVCForOwnerIdentifier(const QString& ownerIdentifier);

    static QHash<QString, QList<QPointer<RVSViewController>>>& cachedControllers();
    static QHash<QString, QHash<QString, QPointer<RVSViewController>>>& activeControllers();
};
