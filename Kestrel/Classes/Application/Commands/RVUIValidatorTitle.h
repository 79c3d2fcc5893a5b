#pragma once
// Titles of the command items whose text follows the document (English; the item localizes it).
#include <QString>
#include <QVariant>

#include <cstdint>

class RVDocument;

namespace RVUIValidatorTitle {

// Empty: the item keeps its own title. The mode plays no part.
QString titleMark(std::int64_t mark, std::uint64_t mode, RVDocument* document, const QVariant& object);

} // namespace RVUIValidatorTitle
