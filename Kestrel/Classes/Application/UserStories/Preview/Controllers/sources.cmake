# Sources of the preview controller (added to KestrelPreview).
set(RV_PREVIEW_CONTROLLER_SOURCES
  Controllers/RVPreviewViewController/RVObserverSet.cpp
  Controllers/RVPreviewViewController/RVPreviewViewController.cpp
  Controllers/RVPreviewViewController/RVPreviewViewControllerTransitions.cpp
  Controllers/RVPreviewViewController/RVPreviewBrushStroke.cpp
  Controllers/RVPreviewViewController/RVPreviewViewControllerCanvas.cpp
  Controllers/RVPreviewViewController/RVPreviewCanvasControls.cpp
  Controllers/RVPreviewViewController/RVPreviewCloneAndStamp.cpp
  Controllers/RVPreviewViewController/RVPreviewSunLightRays.cpp
  Controllers/RVPreviewViewController/RVPreviewTools.cpp
  Controllers/RVPreviewViewController/RVEraseConfigurator.cpp
  Controllers/RVPreviewViewController/RVEraseModeController.cpp
  Controllers/RVPreviewViewController/RVPreviewCanvasMath.cpp
)
