#pragma once
// Scripted engine doubles: a processor whose completions are answered at once, later, never,
// with a failure or after invalidation, as the test scripts it; and a plain parameter.
#include "RVCoreMocks.h"

#include <QImage>

#include <deque>

namespace rvtest {

enum class ScriptedAnswer {
    Immediately,        // the completion runs inside the call
    Later,              // kept until answerPending()
    Never,              // dropped: the completion never runs
    Failure,            // runs at once with an error (null image, false, null copy)
    AfterInvalidation,  // the processor turns invalid, then the completion runs as cancelled
};

// Every method is a NiceMock default, so tests may still EXPECT_CALL any of them.
class ScriptedImageProcessor : public ::testing::NiceMock<MockImageProcessor>,
                               public std::enable_shared_from_this<ScriptedImageProcessor> {
public:
    ScriptedImageProcessor();

    void setAnswer(ScriptedAnswer answer) { m_answer = answer; }
    ScriptedAnswer answer() const { return m_answer; }
    // The picture renders answer (scaled to the fit size) and the size the image reports.
    void setPicture(const QImage& picture) { m_picture = picture; }
    void setImageSize(QSizeF size) { m_imageSize = size; }
    void setLayers(const RVLayerList& layers);
    void setHistory(const RVHistoryManagerPtr& history) { m_history = history; }

    int pendingCount() const { return int(m_pending.size()); }
    void answerPending();                 // answers the kept completions, oldest first, successfully
    void failPending();                   // the same with failures
    int answeredCount() const { return m_answered; }

    bool invalid() const { return m_invalid; }
    void makeInvalid() { m_invalid = true; }

private:
    void deliver(std::function<void(ScriptedAnswer how)> answer);
    RVRenderResult renderResult(ScriptedAnswer how, const QRectF& rect, const QSizeF& fitSize) const;

    ScriptedAnswer m_answer = ScriptedAnswer::Immediately;
    QImage m_picture;
    QSizeF m_imageSize{400, 300};
    RVLayerList m_layers;
    RVLayerPtr m_active;
    RVLayerPtr m_edited;
    RVHistoryManagerPtr m_history;
    bool m_loaded = false;
    bool m_invalid = false;
    bool m_showMask = false;
    std::deque<std::function<void(ScriptedAnswer)>> m_pending;
    int m_answered = 0;
};

// A numeric parameter with a range and no effect behind it.
class FakeEffectParameter : public ::testing::NiceMock<MockEffectParameter> {
public:
    FakeEffectParameter(QString identifier, double min, double max, double def);
    double current = 0;
    bool continuous = false;
private:
    QString m_identifier;
    double m_min, m_max, m_def;
};

} // namespace rvtest
