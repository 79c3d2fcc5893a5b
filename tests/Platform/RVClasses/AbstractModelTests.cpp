/*
 * Checks which listeners a model reaches when it notifies, in what order, and what becomes of
 * listeners removed or destroyed. A notification takes a selector, a pointer to a member of one
 * protocol, and reaches only those listeners that adopt that protocol. Recorders append each call
 * to a string list owned by the test, so comparing that list checks the receivers, the arguments
 * and the order together.
 */
#include "RVClasses/RVAbstractModel.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace {

class CounterModel;

// The base is virtual so that a class adopting several protocols contains it once. With plain
// inheritance, converting a Recorder to a pointer to the common base would be ambiguous.
class CounterObserving : public virtual RVAbstractModelObservingProtocol {
public:
    // Both overloads have the same name, so a bare &CounterObserving::counterDidChange does not
    // name one function. The casts to CounterSelector and CounterInfoSelector in the tests make
    // the choice.
    virtual void counterDidChange(CounterModel*) {}
    virtual void counterDidChange(CounterModel*, const QVariantMap&) {}
};

class OtherObserving : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void somethingElse() {}
};

class CounterModel : public RVAbstractModel {
public:
    int value = 0;
};

// Adopts both protocols, which share one virtual base.
class Recorder : public CounterObserving, public OtherObserving {
public:
    explicit Recorder(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
    void counterDidChange(CounterModel* m) override { *m_log << m_name + ":" + QString::number(m->value); }
    void counterDidChange(CounterModel*, const QVariantMap& info) override { *m_log << m_name + ":" + info.value("k").toString(); }
    void somethingElse() override { *m_log << m_name + ":else"; }
    void handleChangesWith(RVAbstractModel*) override { *m_log << m_name + ":changes"; }
private:
    // Not owned: the list belongs to the test and must be declared before the recorders that write
    // to it.
    QStringList* m_log;
    QString m_name;
};

// Adopts neither protocol: every selector skips it.
class Bystander : public RVAbstractModelObservingProtocol {};

using CounterSelector = void (CounterObserving::*)(CounterModel*);
using CounterInfoSelector = void (CounterObserving::*)(CounterModel*, const QVariantMap&);

TEST(AbstractModel, CallsOnlyListenersThatAdoptTheSelectorsProtocol)
{
    CounterModel model;
    model.value = 7;
    QStringList log;
    Recorder a(&log, "a"), b(&log, "b");
    Bystander c;
    model.addListener(&a);
    model.addListener(&c);
    model.addListener(&b);
    model.addListener(&a);   // once only

    model.notifyObserversWithSelector(CounterSelector(&CounterObserving::counterDidChange));
    model.notifyObserversWithSelector(CounterInfoSelector(&CounterObserving::counterDidChange), QVariantMap{{"k", "info"}});
    model.notifyObserversWithSelector(&OtherObserving::somethingElse);
    model.notifyAboutChanges();
    // Each notification contributes one entry for a, then one for b, in the order they were added.
    // Had the second addListener for a counted, "a:7" would appear twice.
    EXPECT_EQ(log, QStringList({"a:7", "b:7", "a:info", "b:info", "a:else", "b:else", "a:changes", "b:changes"}));
}

TEST(AbstractModel, RemovalDuringNotificationAndDestroyedListeners)
{
    CounterModel model;
    QStringList log;
    Recorder first(&log, "first");
    auto second = std::make_unique<Recorder>(&log, "second");
    Recorder third(&log, "third");
    model.addListener(&first);
    model.addListener(second.get());
    model.addListener(&third);

    // A listener that removes a later one during a notification: the later one is not called.
    class Remover : public CounterObserving {
    public:
        Remover(CounterModel& m, RVAbstractModelObservingProtocol* victim) : m_model(m), m_victim(victim) {}
        void counterDidChange(CounterModel*) override { m_model.removeListener(m_victim); }
    private:
        CounterModel& m_model;
        RVAbstractModelObservingProtocol* m_victim;
    };
    Remover remover(model, &third);
    // The list starts as first, second, third. Taking first and third out and adding them again
    // around the remover gives second, remover, first, third, so the victim still has its turn
    // ahead when the remover runs.
    model.removeListener(&first);
    model.addListener(&remover);
    model.addListener(&first);   // now after the remover
    model.removeListener(&third);
    model.addListener(&third);   // and third last

    second.reset();   // destroyed without removing itself
    model.notifyObserversWithSelector(CounterSelector(&CounterObserving::counterDidChange));
    // The remover logs nothing, second is gone, and third is removed before its turn, which leaves
    // first with the model's initial value 0.
    EXPECT_EQ(log, QStringList({"first:0"}));
    // The remover and first remain: the destroyed listener must not be counted either.
    EXPECT_EQ(model.listeners().size(), 2u);
}

} // namespace
