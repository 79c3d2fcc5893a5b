#pragma once
// A loaded scripted processor for the preview tests: 4000 x 2000, its copies scripted the same
// way, the clamped whole-image render answered like the plain low-resolution one.
#include "RVCoreFakes.h"

#include <QImage>

namespace rvtest {

inline std::shared_ptr<ScriptedImageProcessor> makePreviewProcessor()
{
    using ::testing::_;
    auto p = std::make_shared<ScriptedImageProcessor>();
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    p->setPicture(picture);
    p->setImageSize(QSizeF(4000, 2000));
    p->loadImageFromURLs({}, false, [](bool, RVImagePtr, QString) {});
    ON_CALL(*p, canvasSize()).WillByDefault(::testing::Return(QSizeF(4000, 2000)));
    ScriptedImageProcessor* raw = p.get();
    ON_CALL(*p, processLowResAndClampResultWithCompletionHandler(_)).WillByDefault([raw](RVRenderCompletion c) {
        raw->processLowResWithCompletionHandler(std::move(c));
    });
    ON_CALL(*p, obtainSyncronizedCopy(_)).WillByDefault([](RVProcessorCompletion c) { c(makePreviewProcessor()); });
    return p;
}

} // namespace rvtest
