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
  Controllers/RVPreviewViewController/RVDenoiseConfigurator.cpp
  Controllers/RVPreviewViewController/RVPreviewCanvasMath.cpp
  Controllers/RVPreviewViewController/RVPreviewRadialControl.cpp
  Controllers/RVPreviewViewController/RVRadialGradientMask.cpp
  Controllers/RVPreviewViewController/RVPreviewZoomLabel.cpp
  Controllers/RVPreviewViewController/RVPreviewBackgroundColor.cpp
)
