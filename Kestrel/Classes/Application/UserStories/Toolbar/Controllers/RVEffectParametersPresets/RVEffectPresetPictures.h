#pragma once
// The picture of each preset of an effect: the document's picture as the engine renders it with
// that preset applied, at a swatch's size. The renders run on a copy of the effect's processor,
// one preset after another, so the document and its history are untouched.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>

class RVEffectPresetPictures {
public:
    using Delivery = std::function<void(int index, const QImage& picture)>;

    RVEffectPresetPictures() = default;
    ~RVEffectPresetPictures();
    RVEffectPresetPictures(const RVEffectPresetPictures&) = delete;
    RVEffectPresetPictures& operator=(const RVEffectPresetPictures&) = delete;

    // Starts rendering the pictures of `effect`'s presets at `size`, each handed to `delivery` on
    // the main thread as it comes; an earlier request is dropped. Nothing without a loaded image.
    void request(const RVImageEffectPtr& effect, QSize size, Delivery delivery);
    void cancel();

    // One request's state, shared with its renders.
    struct Job;

private:
    std::shared_ptr<Job> m_job;
};
