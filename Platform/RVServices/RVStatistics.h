#pragma once
// Usage statistics of looks, subscriptions and exports, kept in the local usage log.
#include <QString>

class RVStatistics {
public:
    // Called once at launch; records the start of a session.
    static void start();
    static bool isStarted();
    static void presetAppliedWithName(const QString& presetName, const QString& categoryName);
    static void presetAmoundChanged(double amount, const QString& presetName, const QString& categoryName);
    static void emailSubscribed();
    static void exportedToImage();
};
