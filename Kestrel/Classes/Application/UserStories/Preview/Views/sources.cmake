# Further sources of the image view (added to KestrelPreview).
set(RV_PREVIEW_VIEW_SOURCES
  Views/RVImageView/RVCropCursors.cpp
  Views/RVImageView/RVCropSide.cpp
  Views/RVGradientControlView/RVGradientControlView.cpp
  Views/RVRadialGradientControlView/RVRadialGradientControlView.cpp
  Views/RVBackgroundColorSelectionMenu/RVBackgroundColorSelectionMenu.cpp
  Views/RVCompareView/RVSCompareViewController.cpp
  Views/RVCompareView/RVSSplitLineView.cpp
  Views/RVTransformView/RVTransformView.cpp
  Views/RVCloneAndStampView/RVCloneAndStampView.cpp
  Views/RVCloneAndStampView/RVMirrorpoint.cpp
  Views/RVPolygonView/RVPolygonView.cpp
  Views/RVSunLightRaysControlView/RVSunLightRaysControlView.cpp
  Views/RVImageView/RVImageViewLayers/RVCropLayer.cpp
  Views/RVImageView/RVImageViewLayers/RVTransformedImageMaskLayer.cpp
)
