# Sources of the preview controller (added to KestrelPreview). A canvas tool is its own files in
# Controllers/Tools, taken in whole.
file(GLOB RV_CANVAS_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Controllers/Tools/*.cpp)
set(RV_PREVIEW_CONTROLLER_SOURCES
  ${RV_CANVAS_TOOL_SOURCES}
  Controllers/RVPreviewViewController/RVObserverSet.cpp
  Controllers/RVPreviewViewController/RVPreviewViewController.cpp
  Controllers/RVPreviewViewController/RVPreviewViewControllerTransitions.cpp
  Controllers/RVPreviewViewController/RVPreviewBrushStroke.cpp
  Controllers/RVPreviewViewController/RVPreviewViewControllerCanvas.cpp
  Controllers/RVPreviewViewController/RVPreviewCanvasControls.cpp
  Controllers/RVPreviewViewController/RVPreviewCloneAndStamp.cpp
  Controllers/RVPreviewViewController/RVPreviewSunLightRays.cpp
  Controllers/RVPreviewViewController/RVPreviewTopBottomControl.cpp
  Controllers/RVTopBottomControl/RVTopBottomControlViewController.cpp
  Controllers/RVPreviewViewController/RVPreviewPipetLens.cpp
  Controllers/RVPipetLensController/RVPipetLensSample.cpp
  Controllers/RVPipetLensController/RVPipetLensViewController.cpp
  Controllers/RVPipetLensController/RVPipetLensController.cpp
  Controllers/AdditionalToolbar/RVFocusBlurAdditionalToolbar.cpp
  Controllers/RVPreviewViewController/RVPreviewTools.cpp
  Controllers/RVPreviewViewController/RVDenoiseConfigurator.cpp
  Controllers/RVPreviewViewController/RVTransformConfigurator.cpp
  Controllers/RVPreviewViewController/RVEraseConfigurator.cpp
  Controllers/RVPreviewViewController/RVEraseModeController.cpp
  Controllers/RVPreviewViewController/RVPreviewCanvasMath.cpp
  Controllers/RVPreviewViewController/RVPreviewCanvasArea.cpp
  Controllers/RVPreviewViewController/RVPreviewRadialControl.cpp
  Controllers/RVPreviewViewController/RVPreviewZoomLabel.cpp
  Controllers/RVPreviewViewController/RVPreviewBackgroundColor.cpp
)
