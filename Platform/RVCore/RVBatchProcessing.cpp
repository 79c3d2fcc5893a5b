/*
 * Filters a fixed list of file types once by what the engine can export, and answers the queries
 * for identifiers, names and single types from the result.
 */
#include "RVCore/RVBatchProcessing.h"

#include "RVCore/RVVeskIncludes.h"

#include <QList>

#include <algorithm>

namespace {

const QList<RVSaveType>& writableTypes()
{
    // Runs on the first call only, so the engine's format list is not asked again. If that list
    // lacked jp2, saveTypes would leave out public.jpeg-2000 and saveTypeWithIdentifier would give
    // null for it.
    static const QList<RVSaveType> types = [] {
        const QList<RVSaveType> all{
            {QStringLiteral("public.jpeg"), QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("JPEG"), false},
            {QStringLiteral("public.png"), QStringLiteral("png"), QStringLiteral("png"), QStringLiteral("PNG"), false},
            {QStringLiteral("public.tiff"), QStringLiteral("tiff"), QStringLiteral("tiff"), QStringLiteral("TIFF"), true},
            {QStringLiteral("public.jpeg-2000"), QStringLiteral("jp2"), QStringLiteral("jp2"), QStringLiteral("JPEG 2000"), true},
            {QStringLiteral("com.adobe.photoshop-image"), QStringLiteral("psd"), QStringLiteral("psd"), QStringLiteral("Photoshop"), false},
            {QStringLiteral("com.adobe.pdf"), QStringLiteral("pdf"), QStringLiteral("pdf"), QStringLiteral("PDF"), false},
        };
        const QStringList writable = vesk::exportFormats();
        QList<RVSaveType> kept;
        // Looping over the fixed list rather than the engine's keeps the order independent of how
        // the engine lists its formats.
        for (const RVSaveType& type : all)
            if (writable.contains(type.format))
                kept << type;
        return kept;
    }();
    return types;
}

} // namespace

QStringList RVBatchProcessing::saveTypes()
{
    QStringList identifiers;
    for (const RVSaveType& type : writableTypes())
        identifiers << type.identifier;
    return identifiers;
}

QStringList RVBatchProcessing::readableSaveTypesForSaveTypes(const QStringList& types)
{
    QStringList names;
    for (const QString& identifier : types) {
        const RVSaveType* type = saveTypeWithIdentifier(identifier);
        names << (type ? type->readableName : identifier);
    }
    return names;
}

const RVSaveType* RVBatchProcessing::saveTypeWithIdentifier(const QString& identifier)
{
    const auto& types = writableTypes();
    const auto it = std::find_if(types.begin(), types.end(), [&](const RVSaveType& t) { return t.identifier == identifier; });
    // Points into the static list, which is const and keeps its elements in place, so the pointer
    // may be held but not deleted.
    return it == types.end() ? nullptr : &*it;
}
