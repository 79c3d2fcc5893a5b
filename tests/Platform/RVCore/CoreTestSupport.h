#pragma once
// Shared set-up of the object layer tests: a started engine, a processor over a small synthetic
// image, a way to wait for the engine's workers, and a recorder of engine notifications.
#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVImageProcessor.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVVeskIncludes.h"
#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"

#include <QDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace rvtest {

inline void startEngine()
{
    RVVeskService::veskInitWithResourcePath(QDir::tempPath());
}

// A processor over a w×h image of mid grey, its initial layer made.
inline std::shared_ptr<RVImageProcessor> makeLoadedProcessor(int w = 64, int h = 48)
{
    startEngine();
    vips::VImage grey = vips::VImage::black(w, h, vips::VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_FLOAT) + 0.2;
    auto source = vesk::sourceFromLinear(grey, QStringLiteral("synthetic.tif"));
    EXPECT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);
    return p;
}

// Lets the workers finish and runs what they handed to the main thread.
inline void waitForEngine()
{
    for (int i = 0; i < 10; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        RVScheduler::main().runUntilIdle();
        if (QThreadPool::globalInstance()->activeThreadCount() == 0 && RVScheduler::main().pendingCount() == 0)
            return;
    }
}

struct Posted {
    QString name;
    const void* sender;
    QVariantMap userInfo;
};

// Records every notification whose name is in `names`, with its sender.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const QStringList& names)
    {
        for (const auto& n : names)
            m_tokens << RVNotificationCenter::defaultCenter().addObserver(n, nullptr, [this](const RVNotification& note) {
                posted.push_back({note.name, note.sender, note.userInfo});
            });
    }
    ~NotificationRecorder()
    {
        for (auto t : m_tokens)
            RVNotificationCenter::defaultCenter().removeObserver(t);
    }
    int count(const QString& name, const void* sender = nullptr) const
    {
        int n = 0;
        for (const auto& p : posted)
            n += p.name == name && (!sender || p.sender == sender);
        return n;
    }
    std::vector<Posted> posted;
private:
    QList<RVObserverToken> m_tokens;
};

} // namespace rvtest
