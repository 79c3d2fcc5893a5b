# Sources of the document reaction handlers (added to KestrelDocumentActions).
set(RV_DOCUMENT_REACTION_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RVDocumentLuminosityMask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RVDocumentRasterize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RVDocumentReactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RVDocumentUsageEvents.cpp
)
