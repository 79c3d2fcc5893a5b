#pragma once
// The product's opening: the product document and its window (RVDocumentOpeningAdapter), the Qt
// open panel, the look store and the could-not-open alert.
#include "Application/Protocols/RVDocumentOpeningFactory.h"

RVDocumentOpeningFactory RVStandardDocumentOpeningFactory();
